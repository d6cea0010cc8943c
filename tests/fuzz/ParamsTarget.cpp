// Query parameters: ParseParameters must list exactly the names the ${name} rules give, or the
// first syntax error; ReplaceParameters must put every value in as it is, once, and give the text
// back unchanged when every value is its own ${name}.
#include "OrvidTargets.hpp"
#include "FuzzText.hpp"
#include <Orvid/ParameterParser.hpp>
#include <algorithm>

namespace Fuzz
{

namespace
{

struct ParseResult
{
	bool                      m_bOK = true;
	std::vector<std::wstring> m_vNames;
	std::wstring              m_strError;
};

// The rules as they are written down: the name runs from after "${" to the next '}'.
ParseResult ReferenceParse(const std::wstring& strText)
{
	ParseResult oResult;

	for (size_t nPos = 0; ; )
	{
		const size_t nStart = strText.find(L"${", nPos);

		if (nStart == std::wstring::npos)
			return oResult;

		const size_t nEnd = strText.find(L'}', nStart + 2);

		if (nEnd == std::wstring::npos)
		{
			oResult.m_bOK = false;
			oResult.m_strError = L"Parameter terminator '}' missing.";
			return oResult;
		}

		const std::wstring strName = strText.substr(nStart + 2, nEnd - nStart - 2);

		if (strName.empty())
		{
			oResult.m_bOK = false;
			oResult.m_strError = L"Nameless parameter '${}' found.";
			return oResult;
		}

		if (std::find(oResult.m_vNames.begin(), oResult.m_vNames.end(), strName) == oResult.m_vNames.end())
			oResult.m_vNames.push_back(strName);

		nPos = nEnd + 1;
	}
}

std::wstring ReferenceReplace(const std::wstring& strText, const std::vector<std::wstring>& vNames,
	const std::vector<std::wstring>& vValues)
{
	std::wstring strResult;
	size_t nPos = 0;

	for (;;)
	{
		const size_t nStart = strText.find(L"${", nPos);

		if (nStart == std::wstring::npos)
			return strResult + strText.substr(nPos);

		const size_t nEnd = strText.find(L'}', nStart + 2);
		const std::wstring strName = strText.substr(nStart + 2, nEnd - nStart - 2);
		const size_t nName = static_cast<size_t>(std::find(vNames.begin(), vNames.end(), strName) - vNames.begin());

		strResult += strText.substr(nPos, nStart - nPos) + vValues[nName];
		nPos = nEnd + 1;
	}
}

std::vector<std::wstring> Names(const CStrArray& astr)
{
	std::vector<std::wstring> v;

	for (size_t i = 0; i < astr.Size(); ++i)
		v.push_back(astr[i].c_str());

	return v;
}

CStrArray Strings(const std::vector<std::wstring>& v)
{
	CStrArray astr;

	for (const std::wstring& str : v)
		astr.Add(CString(str));

	return astr;
}

std::string ShowNames(const std::vector<std::wstring>& v)
{
	std::string str = "[";

	for (size_t i = 0; i < v.size(); ++i)
		str += (i ? ", " : "") + Show(v[i]);

	return str + "]";
}

const wchar_t SPECIALS[] = L"${}$ {}'\"";

class ParamsTarget : public Target
{
public:
	const char* Name() const override { return "params"; }

	std::vector<Bytes> Dictionary() const override { return UnitWords(Words()); }

	Bytes Generate(Rng& rng) override
	{
		return UnitBytes(RandomText(rng, SPECIALS, Words(), 24));
	}

	void Run(const Bytes& vInput) override
	{
		// The editor's text is a CString: it ends at its first NUL.
		std::wstring strText = Units(vInput);
		strText = strText.substr(0, strText.find(L'\0'));

		const CString strQuery(strText);
		const ParseResult oExpected = ReferenceParse(strText);
		CStrArray astrParams;
		CString strError;

		const bool bOK = ParseParameters(strQuery, astrParams, strError);

		Check(bOK == oExpected.m_bOK, "ParseParameters returned " + std::string(bOK ? "true" : "false"));
		Check(Names(astrParams) == oExpected.m_vNames, "names " + ShowNames(Names(astrParams)) + ", expected "
			+ ShowNames(oExpected.m_vNames));

		if (!bOK)
		{
			Check(std::wstring(strError.c_str()) == oExpected.m_strError, "error " + Show(strError.c_str()));
			return;
		}

		// Every value its own ${name}: the text comes back as it was.
		std::vector<std::wstring> vSelf;

		for (const std::wstring& strName : oExpected.m_vNames)
			vSelf.push_back(L"${" + strName + L"}");

		const CString strSame = ReplaceParameters(strQuery, astrParams, Strings(vSelf));

		Check(std::wstring(strSame.c_str()) == strText, "substituting each ${name} by itself gave "
			+ Show(strSame.c_str()));

		// Values of every kind, also ones that hold ${...} themselves (they are not expanded).
		Rng rng(Hash(vInput));
		std::vector<std::wstring> vValues;

		for (size_t i = 0; i < oExpected.m_vNames.size(); ++i)
		{
			std::wstring strValue = rng.OneIn(4) ? std::wstring() : RandomText(rng, SPECIALS, Words(), 6);

			vValues.push_back(strValue.substr(0, strValue.find(L'\0')));
		}

		const CString strResult = ReplaceParameters(strQuery, astrParams, Strings(vValues));
		const std::wstring strExpected = ReferenceReplace(strText, oExpected.m_vNames, vValues);

		Check(std::wstring(strResult.c_str()) == strExpected, "ReplaceParameters gave " + Show(strResult.c_str())
			+ ", expected " + Show(strExpected));
	}

private:
	static const std::vector<std::wstring>& Words()
	{
		static const std::vector<std::wstring> s_vWords = { L"${", L"}", L"${a}", L"${ a }", L"${a${b}", L"${}",
			L"$", L"{", L"$ {a}", L"${Id}", L"${id}", L"'${name}'", L"SELECT * FROM t WHERE a = ", L" AND b = ",
			L"${x}${x}", L"}}", L"${${", L"-- ${c}\r\n" };

		return s_vWords;
	}
};

} // namespace

std::unique_ptr<Target> MakeParamsTarget()
{
	return std::unique_ptr<Target>(new ParamsTarget);
}

} // namespace Fuzz
