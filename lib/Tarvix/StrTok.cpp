/*
 * Walks through the caller's text with one pointer and a small state that says whether text, a
 * separator or nothing comes next. Split() runs this walk to the end and collects the tokens. For
 * "a,,b" the tokens are "a", "" and "b"; MERGE_SEPS drops the empty one, and RETURN_SEPS gives
 * "a", ",", "", "," and "b".
 */
#include <Tarvix/StrTok.hpp>
#include <Tarvix/StrArray.hpp>
#include <Core/Debug.hpp>
#include <cwchar>

CStrTok::CStrTok(const tchar* pszString, const tchar* pszSeps, int nFlags)
	: m_pszString((pszString != nullptr) ? pszString : L"")
	, m_strSeps((pszSeps != nullptr) ? pszSeps : L"")
	, m_nFlags(nFlags)
	, m_nState(NO_MORE)
{
	ASSERT(pszString != nullptr);
	ASSERT(pszSeps != nullptr);

	m_nState = (m_pszString[0] != L'\0') ? TEXT_NEXT : NO_MORE;
}

bool CStrTok::IsSeparator(tchar cChar) const
{
	// wcschr() also finds the terminator, so without the first test the loops that skip separators
	// would run past the end of the text.
	return (cChar != L'\0') && (wcschr(m_strSeps.c_str(), cChar) != nullptr);
}

bool CStrTok::MoreTokens() const
{
	return (m_nState != NO_MORE);
}

CString CStrTok::NextToken()
{
	ASSERT(MoreTokens());

	CString strToken;

	if (m_nState == TEXT_NEXT)
	{
		const tchar* pszStart = m_pszString;

		while ((*m_pszString != L'\0') && !IsSeparator(*m_pszString))
			++m_pszString;

		strToken.Copy(pszStart, static_cast<size_t>(m_pszString - pszStart));

		if (*m_pszString == L'\0')
		{
			m_nState = NO_MORE;
		}
		else if (m_nFlags & RETURN_SEPS)
		{
			m_nState = SEPS_NEXT;
		}
		else
		{
			// The state stays TEXT_NEXT even at the end of the text, so "a," yields "a" and then
			// an empty token.
			++m_pszString;

			if (m_nFlags & MERGE_SEPS)
			{
				while (IsSeparator(*m_pszString))
					++m_pszString;
			}
		}
	}
	else if (m_nState == SEPS_NEXT)
	{
		ASSERT(IsSeparator(*m_pszString));

		const tchar* pszStart = m_pszString;

		if (IsSeparator(*m_pszString))
			++m_pszString;

		if (m_nFlags & MERGE_SEPS)
		{
			while (IsSeparator(*m_pszString))
				++m_pszString;
		}

		strToken.Copy(pszStart, static_cast<size_t>(m_pszString - pszStart));
		m_nState = TEXT_NEXT;
	}

	return strToken;
}

size_t CStrTok::Split(const tchar* pszString, const tchar* pszSeps, CStrArray& astrTokens, int nFlags)
{
	ASSERT(pszString != nullptr);
	ASSERT(pszSeps != nullptr);

	CStrTok oTokens(pszString, pszSeps, nFlags);

	while (oTokens.MoreTokens())
		astrTokens.Add(oTokens.NextToken());

	// This counts strings that were in the array before the call as well.
	return astrTokens.Size();
}

size_t CStrTok::Split(const tchar* pszString, tchar cSep, CStrArray& astrTokens, int nFlags)
{
	const tchar szSeps[2] = { cSep, L'\0' };

	return Split(pszString, szSeps, astrTokens, nFlags);
}
