// Both tokenisers, Core::Tokeniser (a standard string, NULs and all) and CStrTok (a C string), on
// any text, any separators and every flag: the tokens must be those of the state machine as it is
// written down, separator tokens must put the text back together, and the core tokeniser must raise
// BadLogicException when asked past its end.
#include "OrvidTargets.hpp"
#include "FuzzText.hpp"
#include <Core/Exception.hpp>
#include <Core/Tokeniser.hpp>
#include <Tarvix/StrArray.hpp>
#include <Tarvix/StrTok.hpp>

namespace Fuzz
{

namespace
{

// Splits the same text with a plain reference splitter and with both library tokenisers, and fails
// on any difference in the token lists. Run decodes flags, separators and text in the byte layout
// that Generate writes, then hands them to CheckCore whole and to CheckStrTok cut at the first
// NUL. Each check computes its own expected list with ReferenceSplit, so a change to that function
// moves the standard for both libraries at once.
typedef std::vector<std::wstring> Tokens;

// These bits go unchanged to the reference and to both tokenisers, so they must equal the flag
// values the libraries use.
const int MERGE = 1;
const int KEEP = 2;

// Alternates between a text state and a separator state. For "a,,b" at ",": no flags give "a", "",
// "b"; MERGE gives "a", "b"; KEEP gives "a", ",", "", ",", "b"; both together give "a", ",,", "b".
Tokens ReferenceSplit(const std::wstring& strText, const std::wstring& strSeps, int nFlags)
{
	Tokens vTokens;
	const size_t n = strText.size();
	auto IsSep = [&strSeps](wchar_t c) { return strSeps.find(c) != std::wstring::npos; };

	// An empty text has no tokens at all, while a lone separator has an empty token on either side
	// of it.
	if (n == 0)
		return vTokens;

	bool bSepsNext = false;

	for (size_t nPos = 0; ; )
	{
		const size_t nStart = nPos;

		if (bSepsNext)
		{
			// The text state stopped on a separator before the end, so this first step needs no
			// range test.
			++nPos;

			while ((nFlags & MERGE) && (nPos < n) && IsSep(strText[nPos]))
				++nPos;

			vTokens.push_back(strText.substr(nStart, nPos - nStart));
			bSepsNext = false;
			continue;
		}

		while ((nPos < n) && !IsSep(strText[nPos]))
			++nPos;

		vTokens.push_back(strText.substr(nStart, nPos - nStart));

		// The only way out of the loop is after a text token, so "a," ends with an empty token,
		// with or without KEEP.
		if (nPos == n)
			return vTokens;

		if (nFlags & KEEP)
		{
			bSepsNext = true;
			continue;
		}

		++nPos;

		while ((nFlags & MERGE) && (nPos < n) && IsSep(strText[nPos]))
			++nPos;
	}
}

std::string ShowTokens(const Tokens& v)
{
	std::string str = "[";

	for (size_t i = 0; i < v.size() && i < 12; ++i)
		str += (i ? ", " : "") + Show(v[i]);

	return str + ((v.size() > 12) ? ", ... (" + Decimal(static_cast<long long>(v.size())) + " tokens)]" : "]");
}

Tokens FromArray(const CStrArray& astr)
{
	Tokens v;

	for (size_t i = 0; i < astr.Size(); ++i)
		v.push_back(astr[i].c_str());

	return v;
}

// Without a NUL, find gives npos and substr keeps the whole string.
std::wstring UpToNul(const std::wstring& str)
{
	return str.substr(0, str.find(L'\0'));
}

class TokenisersTarget : public Target
{
public:
	const char* Name() const override { return "tokenisers"; }

	std::vector<Bytes> Dictionary() const override
	{
		// The NUL entry is built by count, since a literal would end at the NUL and give an empty
		// string.
		return UnitWords({ L",", L",,", L";", L", ", L" ,", L"a,b", L",a,", std::wstring(1, L'\0') });
	}

	Bytes Generate(Rng& rng) override
	{
		Writer oInput;
		static const wchar_t* const SEPARATORS[] = { L",", L";", L" ", L", ", L",;", L"\t\r\n ", L"a", L"" };
		std::wstring strSeps = SEPARATORS[rng.Below(8)];

		if (rng.OneIn(4))
			strSeps = std::wstring(1, RandomChar(rng, L",;"));

		// The longest separator set has four characters, so its count passes unchanged through the
		// remainder by 5 in Run.
		oInput.Byte(rng.Below(4));
		oInput.Byte(static_cast<unsigned>(strSeps.size()));

		for (wchar_t c : strSeps)
			oInput.Word(c);

		oInput.RestText(RandomText(rng, strSeps + L",;", std::vector<std::wstring>(), 20));

		return oInput.Result();
	}

	void Run(const Bytes& vInput) override
	{
		Reader oInput(vInput);
		// Masking and the remainder turn any two bytes into valid flags and a count of 0 to 4
		// separators.
		const int nFlags = oInput.Byte() & 3;
		const size_t nSeps = oInput.Byte() % 5;
		std::wstring strSeps;

		for (size_t i = 0; i < nSeps; ++i)
			strSeps += static_cast<wchar_t>(oInput.Word());

		const std::wstring strText = oInput.RestText();

		CheckCore(strText, strSeps, nFlags);
		CheckStrTok(UpToNul(strText), UpToNul(strSeps), nFlags);
	}

private:
	static void CheckCore(const std::wstring& strText, const std::wstring& strSeps, int nFlags)
	{
		const tstring str(strText);
		const Tokens vExpected = ReferenceSplit(strText, strSeps, nFlags);
		Tokens vTokens;

		Core::Tokeniser::Split(str, strSeps, nFlags, vTokens);
		Check(vTokens == vExpected, "Core::Tokeniser split " + Show(strText) + " at " + Show(strSeps) + " with flags "
			+ Decimal(nFlags) + " into " + ShowTokens(vTokens) + ", expected " + ShowTokens(vExpected));

		// Joining also works with MERGE, because a merged run is kept whole as one token.
		if (nFlags & KEEP)
		{
			std::wstring strJoined;

			for (const std::wstring& strToken : vTokens)
				strJoined += strToken;

			Check(strJoined == strText, "the tokens and separators of Core::Tokeniser do not make up the text");
		}

		Core::Tokeniser oTokeniser(str, strSeps, nFlags);

		while (oTokeniser.MoreTokens())
			oTokeniser.NextToken();

		bool bRaised = false;

		try
		{
			oTokeniser.NextToken();
		}
		catch (const Core::BadLogicException& e)
		{
			// The message is compared too, so rewording it in the library fails this check.
			bRaised = (std::wstring(e.Message()) == L"Attempted to iterate past the end of a Tokeniser");
		}

		Check(bRaised, "Core::Tokeniser past its end did not raise BadLogicException");
	}

	static void CheckStrTok(const std::wstring& strText, const std::wstring& strSeps, int nFlags)
	{
		const CString str(strText);
		const CString strSepText(strSeps);
		const Tokens vExpected = ReferenceSplit(strText, strSeps, nFlags);
		CStrArray astrTokens;

		CStrTok::Split(str, strSepText, astrTokens, nFlags);
		Check(FromArray(astrTokens) == vExpected, "CStrTok split " + Show(strText) + " at " + Show(strSeps)
			+ " with flags " + Decimal(nFlags) + " into " + ShowTokens(FromArray(astrTokens)) + ", expected "
			+ ShowTokens(vExpected));

		// The overload taking a single character can only be compared when the set is exactly one
		// character.
		if (strSeps.size() == 1)
		{
			CStrArray astrByChar;

			CStrTok::Split(str, strSeps[0], astrByChar, nFlags);
			Check(FromArray(astrByChar) == vExpected, "CStrTok split at the character " + Show(strSeps)
				+ " differs from the split at the text");
		}
	}
};

} // namespace

std::unique_ptr<Target> MakeTokenisersTarget()
{
	return std::unique_ptr<Target>(new TokenisersTarget);
}

} // namespace Fuzz
