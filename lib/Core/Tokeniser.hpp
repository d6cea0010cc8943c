#pragma once
// Splits a string at separator characters (any one of them separates).

#include <Core/Types.hpp>
#include <vector>

namespace Core
{

class Tokeniser
{
public:
	enum Flags
	{
		MERGE_RUNS      = 1,	// A run of separators counts as one.
		KEEP_SEPARATORS = 2,	// Separators are returned as tokens of their own.
	};

	// The text is held by reference: keep it alive and unchanged while the tokeniser is used.
	// The separators are copied, so a literal may be passed.
	Tokeniser(const tstring& str, const tstring& seps, int nFlags = 0);
	// A temporary text would be gone before the first token.
	Tokeniser(tstring&& str, const tstring& seps, int nFlags = 0) = delete;

	bool MoreTokens() const;
	// The next token; raises BadLogicException when no token is left.
	tstring NextToken();

	// Appends every token of the text to the vector; returns the vector's size.
	static size_t Split(const tstring& str, const tstring& seps, int nFlags, std::vector<tstring>& vec);

private:
	enum State
	{
		NO_MORE    = -1,
		TOKEN_NEXT = 1,
		SEPS_NEXT  = 2,
	};

	const tstring&          m_str;
	tstring                 m_seps;
	int                     m_nFlags;
	int                     m_nState;
	tstring::const_iterator m_iter;

	bool IsSeparator(tchar c) const;
};

} // namespace Core
