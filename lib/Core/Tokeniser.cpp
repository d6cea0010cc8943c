/*
 * Cuts a string into pieces in a single pass, driven by one iterator and a state. Each call for a
 * token uses the state to choose between text and separators, then sets it for the next call. The
 * static split repeats this until the state says that nothing is left.
 */
#include <Core/Tokeniser.hpp>
#include <Core/Debug.hpp>
#include <Core/Exception.hpp>

namespace Core
{

// An empty text starts in the end state, so it gives no token at all rather than one empty token.
Tokeniser::Tokeniser(const tstring& str, const tstring& seps, int nFlags)
	: m_str(str)
	, m_seps(seps)
	, m_nFlags(nFlags)
	, m_nState(str.empty() ? NO_MORE : TOKEN_NEXT)
	, m_iter(str.begin())
{
}

bool Tokeniser::MoreTokens() const
{
	return (m_nState != NO_MORE);
}

bool Tokeniser::IsSeparator(tchar c) const
{
	return (m_seps.find(c) != tstring::npos);
}

tstring Tokeniser::NextToken()
{
	if (m_nState == NO_MORE)
		throw BadLogicException(L"Attempted to iterate past the end of a Tokeniser");

	const tstring::const_iterator itEnd = m_str.end();
	const tstring::const_iterator itStart = m_iter;

	if (m_nState == TOKEN_NEXT)
	{
		while ((m_iter != itEnd) && !IsSeparator(*m_iter))
			++m_iter;

		tstring strToken(itStart, m_iter);

		if (m_iter == itEnd)
		{
			// Only running out of text ends the walk; a separator as the last character does not.
			// Without flags, "a," gives "a" and then an empty token.
			m_nState = NO_MORE;
		}
		else if (m_nFlags & KEEP_SEPARATORS)
		{
			m_nState = SEPS_NEXT;
		}
		else
		{
			++m_iter;

			if (m_nFlags & MERGE_RUNS)
			{
				while ((m_iter != itEnd) && IsSeparator(*m_iter))
					++m_iter;
			}
		}

		return strToken;
	}

	// A separator run is next.
	ASSERT((m_iter != itEnd) && (m_seps.find_first_of(*m_iter) != npos));

	if (m_iter != itEnd)
		++m_iter;

	if (m_nFlags & MERGE_RUNS)
	{
		while ((m_iter != itEnd) && IsSeparator(*m_iter))
			++m_iter;
	}

	m_nState = TOKEN_NEXT;

	return tstring(itStart, m_iter);
}

size_t Tokeniser::Split(const tstring& str, const tstring& seps, int nFlags, std::vector<tstring>& vec)
{
	Tokeniser oTokeniser(str, seps, nFlags);

	while (oTokeniser.MoreTokens())
		vec.push_back(oTokeniser.NextToken());

	return vec.size();
}

} // namespace Core
