/*
 * Finds ${name} placeholders in a query and replaces them with values. ParseParameters collects
 * the distinct names, the caller obtains one value for each, and ReplaceParameters walks the same
 * text again and looks each name up by its index. Both scan from left to right with the same
 * delimiters, so they agree on where a placeholder ends.
 */
#include "ParameterParser.hpp"
#include <Core/Debug.hpp>
#include <Core/Types.hpp>

namespace
{

const tchar PARAM_START[] = L"${";
// Must change together with PARAM_START, as both functions use it to find where a name begins.
const size_t PARAM_START_LEN = 2;
const tchar PARAM_END = L'}';

// The index of the name in the list, or Core::npos.
size_t FindParam(const CStrArray& astrParams, const tstring& strName)
{
	for (size_t i = 0; i < astrParams.Size(); ++i)
	{
		if (astrParams[i].Compare(strName.c_str()) == 0)
			return i;
	}

	return Core::npos;
}

} // namespace

bool ParseParameters(const CString& strQuery, CStrArray& astrParams, CString& strError)
{
	const tstring strText(strQuery.c_str());
	size_t        nPos = 0;

	for (;;)
	{
		const size_t nParamStart = strText.find(PARAM_START, nPos);

		if (nParamStart == tstring::npos)
			return true;

		const size_t nParamEnd = strText.find(PARAM_END, nParamStart + 1);

		if (nParamEnd == tstring::npos)
		{
			strError = L"Parameter terminator '}' missing.";
			return false;
		}

		const size_t nNameStart = nParamStart + PARAM_START_LEN;

		if (nParamEnd == nNameStart)
		{
			strError = L"Nameless parameter '${}' found.";
			return false;
		}

		// In "id = ${n}" the start is 5, the name begins at 7 and the brace is at 8, so one
		// character is taken and the search resumes at 9.
		const tstring strName = strText.substr(nNameStart, nParamEnd - nNameStart);

		if (FindParam(astrParams, strName) == Core::npos)
			astrParams.Add(CString(strName));

		nPos = nParamEnd + 1;
	}
}

CString ReplaceParameters(const CString& strQuery, const CStrArray& astrParams, const CStrArray& astrValues)
{
	ASSERT(astrParams.Size() == astrValues.Size());

	const tstring strText(strQuery.c_str());
	tstring       strResult;
	size_t        nPos  = 0;	// where the search for the next parameter starts
	size_t        nCopy = 0;	// the first character after the previous parameter

	for (;;)
	{
		const size_t nParamStart = strText.find(PARAM_START, nPos);

		if (nParamStart == tstring::npos)
			break;

		strResult.append(strText, nCopy, nParamStart - nCopy);

		const size_t nParamEnd = strText.find(PARAM_END, nParamStart + 1);

		ASSERT(nParamEnd != tstring::npos);

		// Text that never came through ParseParameters(): the rest stays as it is.
		if (nParamEnd == tstring::npos)
		{
			// The text before the placeholder is already copied, so the tail restarts at its "$"
			// and nothing is lost or doubled.
			nCopy = nParamStart;
			break;
		}

		const size_t  nNameStart = nParamStart + PARAM_START_LEN;
		const tstring strName    = strText.substr(nNameStart, nParamEnd - nNameStart);
		const size_t  nParam     = FindParam(astrParams, strName);

		ASSERT(nParam != Core::npos);

		if ((nParam != Core::npos) && (nParam < astrValues.Size()))
			strResult += astrValues[nParam].c_str();
		else
			strResult.append(strText, nParamStart, nParamEnd + 1 - nParamStart);	// left as written

		nCopy = nParamEnd + 1;
		nPos  = nParamEnd + 1;
	}

	// When the query ends with a placeholder, nCopy equals the length and this appends nothing.
	strResult.append(strText, nCopy, tstring::npos);

	return CString(strResult);
}
