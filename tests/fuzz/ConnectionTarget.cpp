// Connection strings from connection records with every character in every field. Read back as
// ODBC reads them (KEY=value entries ended by ';', a value in braces running to its closing brace,
// "}}" a brace within it), the string must give exactly the entries of the record in their order
// with the values as typed (a driver or DSN typed in braces, as drivers often are, gives what is
// inside them). CODBCSource::RemovePasswords must leave no character of a password that nothing
// else in the string holds, and no PWD entry; with plain values it removes that entry alone.
#include "OrvidTargets.hpp"
#include "FuzzText.hpp"
#include <Orvid/ConConfig.hpp>
#include <Hadrix/ODBCSource.hpp>
#include <cwctype>

namespace Fuzz
{

namespace
{

typedef std::vector<std::pair<std::wstring, std::wstring>> Entries;

// Reads a braced value from the '{' at nPos; false when it does not close.
bool BracedValue(const std::wstring& str, size_t& nPos, std::wstring& strValue)
{
	for (++nPos; nPos < str.size(); ++nPos)
	{
		if (str[nPos] != L'}')
		{
			strValue += str[nPos];
			continue;
		}

		if ((nPos + 1 < str.size()) && (str[nPos + 1] == L'}'))
		{
			strValue += L'}';
			++nPos;
			continue;
		}

		++nPos;
		return true;
	}

	return false;
}

bool Parse(const std::wstring& str, Entries& vEntries)
{
	for (size_t nPos = 0; nPos < str.size(); )
	{
		const size_t nKey = nPos;

		while ((nPos < str.size()) && (str[nPos] != L'=') && (str[nPos] != L';'))
			++nPos;

		if ((nPos == str.size()) || (str[nPos] == L';'))
			return false;

		const std::wstring strKey = str.substr(nKey, nPos - nKey);
		std::wstring strValue;

		++nPos;

		if ((nPos < str.size()) && (str[nPos] == L'{'))
		{
			if (!BracedValue(str, nPos, strValue) || ((nPos < str.size()) && (str[nPos] != L';')))
				return false;
		}
		else
		{
			const size_t nValue = nPos;

			while ((nPos < str.size()) && (str[nPos] != L';'))
				++nPos;

			strValue = str.substr(nValue, nPos - nValue);
		}

		vEntries.push_back(std::make_pair(strKey, strValue));

		if (nPos < str.size())
			++nPos;		// the ';'
	}

	return true;
}

// A name typed in braces, as a whole: what is inside them.
std::wstring Unbraced(const std::wstring& str)
{
	std::wstring strValue;
	size_t nPos = 0;

	if (!str.empty() && (str[0] == L'{') && BracedValue(str, nPos, strValue) && (nPos == str.size()))
		return strValue;

	return str;
}

bool IsPasswordKey(const std::wstring& strKey)
{
	std::wstring str;

	for (wchar_t c : strKey)
		if (!iswspace(c))
			str += static_cast<wchar_t>(towupper(c));

	return str == L"PWD";
}

std::string ShowEntries(const Entries& v)
{
	std::string str = "[";

	for (size_t i = 0; i < v.size(); ++i)
		str += (i ? ", " : "") + Show(v[i].first) + "=" + Show(v[i].second);

	return str + "]";
}

bool IsPlain(const std::wstring& str)
{
	return str.find_first_of(L";{}=") == std::wstring::npos;
}

std::wstring UpToNul(const std::wstring& str)
{
	return str.substr(0, str.find(L'\0'));
}

class ConnectionTarget : public Target
{
public:
	const char* Name() const override { return "connection"; }

	std::vector<Bytes> Dictionary() const override { return UnitWords(Words()); }

	Bytes Generate(Rng& rng) override
	{
		Writer oInput;

		oInput.Byte(rng.Below(4));

		for (int i = 0; i < 7; ++i)
			oInput.Text(rng.OneIn(3) ? std::wstring() : RandomText(rng, L";{}= ", Words(), 5));

		return oInput.Result();
	}

	void Run(const Bytes& vInput) override
	{
		Reader oInput(vInput);
		CConConfig oConfig;

		oConfig.m_eSecurity = oInput.Byte() % 4;

		std::wstring astrFields[7];

		for (std::wstring& str : astrFields)
			str = UpToNul(oInput.Text());

		oConfig.m_strDSN = astrFields[0];
		oConfig.m_strDriver = astrFields[1];
		oConfig.m_strServer = astrFields[2];
		oConfig.m_strDatabase = astrFields[3];
		oConfig.m_strFile = astrFields[4];

		const std::wstring& strLogin = astrFields[5];
		const std::wstring& strPassword = astrFields[6];
		const std::wstring strConnection = oConfig.ConnectionString(strLogin.c_str(), strPassword.c_str()).c_str();
		Entries vEntries;

		Check(Parse(strConnection, vEntries), "the connection string " + Show(strConnection) + " cannot be read");
		Check(strConnection.empty() || (strConnection.back() == L';'), "the connection string " + Show(strConnection)
			+ " does not end with ';'");

		const Entries vExpected = Expected(oConfig, strLogin, strPassword);

		Check(vEntries == vExpected, "the connection string " + Show(strConnection) + " reads as " + ShowEntries(vEntries)
			+ ", expected " + ShowEntries(vExpected));

		CheckRemoval(oConfig, strConnection, strLogin, strPassword, vExpected);
	}

private:
	static Entries Expected(const CConConfig& oConfig, const std::wstring& strLogin, const std::wstring& strPassword)
	{
		Entries v;

		if (!oConfig.m_strDSN.Empty())
			v.push_back(std::make_pair(L"DSN", Unbraced(oConfig.m_strDSN.c_str())));
		if (!oConfig.m_strDriver.Empty())
			v.push_back(std::make_pair(L"DRIVER", Unbraced(oConfig.m_strDriver.c_str())));
		if (!oConfig.m_strServer.Empty())
			v.push_back(std::make_pair(L"SERVER", std::wstring(oConfig.m_strServer.c_str())));
		if (!oConfig.m_strDatabase.Empty())
			v.push_back(std::make_pair(L"DATABASE", std::wstring(oConfig.m_strDatabase.c_str())));
		if (!oConfig.m_strFile.Empty())
			v.push_back(std::make_pair(L"FILE", std::wstring(oConfig.m_strFile.c_str())));

		if (oConfig.m_eSecurity == CConConfig::SECURITY_LOGIN)
		{
			v.push_back(std::make_pair(L"UID", strLogin));
			v.push_back(std::make_pair(L"PWD", strPassword));
		}
		else if (oConfig.m_eSecurity == CConConfig::SECURITY_TRUSTED)
		{
			v.push_back(std::make_pair(L"Trusted_Connection", L"yes"));
		}

		return v;
	}

	static void CheckRemoval(const CConConfig& oConfig, const std::wstring& strConnection, const std::wstring& strLogin,
		const std::wstring& strPassword, const Entries& vEntries)
	{
		const std::wstring strRemoved = CODBCSource::RemovePasswords(strConnection.c_str()).c_str();
		const std::wstring strWithout = oConfig.ConnectionString(strLogin.c_str(), L"").c_str();
		const std::string strCase = "RemovePasswords(" + Show(strConnection) + ") is " + Show(strRemoved);

		for (wchar_t c : strPassword)
			if (strWithout.find(c) == std::wstring::npos)
				Check(strRemoved.find(c) == std::wstring::npos, strCase + ": it keeps a character of the password");

		Entries vLeft;

		if (Parse(strRemoved, vLeft))
			for (const auto& oEntry : vLeft)
				Check(!IsPasswordKey(oEntry.first), strCase + ": it keeps a PWD entry");

		bool bPlain = true;

		for (const auto& oEntry : vEntries)
			bPlain = bPlain && IsPlain(oEntry.second) && !IsPasswordKey(oEntry.second);

		if (!bPlain)
			return;

		// Plain values hold no ';': the entries are the pieces between them, as they were written.
		std::wstring strExpected;

		for (size_t nStart = 0, nEnd; (nEnd = strConnection.find(L';', nStart)) != std::wstring::npos; nStart = nEnd + 1)
			if (strConnection.compare(nStart, 4, L"PWD=") != 0)
				strExpected += strConnection.substr(nStart, nEnd + 1 - nStart);

		Check(strRemoved == strExpected, strCase + ", expected " + Show(strExpected));
	}

	static const std::vector<std::wstring>& Words()
	{
		static const std::vector<std::wstring> s_vWords = { L";", L"{", L"}", L"}}", L"{{", L"=", L"PWD=", L"pwd=",
			L" PWD =", L";PWD=x;", L"{SQLite3}", L"{a;b}", L"{a}}b}", L"{a}b", L"Trusted_Connection=yes", L"DSN=x;",
			L" {", L"\t" };

		return s_vWords;
	}
};

} // namespace

std::unique_ptr<Target> MakeConnectionTarget()
{
	return std::unique_ptr<Target>(new ConnectionTarget);
}

} // namespace Fuzz
