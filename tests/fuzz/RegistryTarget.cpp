// The registry readers on hostile stored values: values of every type, string values without a
// terminator, of odd byte counts, with NULs inside, long names, sections that are paths. A string
// value must read as its text up to the first NUL, an absent value or key as the default; any
// other type must raise Tarvix::RegistryException "Failed to read a string registry key because
// its type is %s" with the type's name; nothing else may escape. CRegKey, its static readers and
// the settings provider must agree.
#include "OrvidTargets.hpp"
#include "FuzzPlatform.hpp"
#include "FuzzText.hpp"
#include <Tarvix/RegConfigProvider.hpp>
#include <Tarvix/RegKey.hpp>
#include <Tarvix/RegistryException.hpp>

namespace Fuzz
{

namespace
{

const wchar_t* const DEFAULT_TEXT = L"(default)";

struct Value
{
	std::wstring m_strSection;
	std::wstring m_strName;
	DWORD        m_nType;
	Bytes        m_vData;
};

std::wstring TypeName(DWORD nType)
{
	static const wchar_t* const NAMES[] = { L"REG_NONE", L"REG_SZ", L"REG_EXPAND_SZ", L"REG_BINARY", L"REG_DWORD",
		L"REG_DWORD_BIG_ENDIAN", L"REG_LINK", L"REG_MULTI_SZ", L"REG_RESOURCE_LIST", L"REG_FULL_RESOURCE_DESCRIPTOR",
		L"REG_RESOURCE_REQUIREMENTS_LIST", L"REG_QWORD" };

	return (nType < 12) ? NAMES[nType] : std::to_wstring(nType);
}

// What reading the value as a string must give: its text, or the message of the exception.
std::wstring Expected(const std::wstring& strKey, const std::wstring& strName, bool& bRaises)
{
	bRaises = false;

	HKEY hKey = NULL;

	if (RegOpenKeyExW(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
		return DEFAULT_TEXT;

	DWORD nType = REG_NONE;
	DWORD nBytes = 0;
	std::wstring strResult = DEFAULT_TEXT;

	if (RegQueryValueExW(hKey, strName.c_str(), nullptr, &nType, nullptr, &nBytes) == ERROR_SUCCESS)
	{
		if (nType != REG_SZ)
		{
			bRaises = true;
			strResult = L"Failed to read a string registry key because its type is " + TypeName(nType);
		}
		else
		{
			Bytes vData(nBytes + 2, 0);

			RegQueryValueExW(hKey, strName.c_str(), nullptr, nullptr, vData.data(), &nBytes);
			vData.resize(nBytes + ((nBytes % 2) ? 1 : 0), 0);

			const std::wstring strText = Units(vData);

			strResult = strText.substr(0, strText.find(L'\0'));
		}
	}

	RegCloseKey(hKey);

	return strResult;
}

// Runs a string read: its text, or the message of the RegistryException it raised.
template<typename Fn> std::wstring Outcome(Fn fnRead, bool& bRaised)
{
	bRaised = false;

	try
	{
		return fnRead();
	}
	catch (const Tarvix::RegistryException& e)
	{
		bRaised = true;
		return e.Message();
	}
}

class RegistryTarget : public Target
{
public:
	RegistryTarget() : m_oKey(ProcessTag(L"registry")) {}

	const char* Name() const override { return "registry"; }

	void Prepare() override
	{
		m_strPublisher = L"OrvidFuzz\\" + ProcessTag(L"registry");
		m_strProductKey = m_oKey.Path() + L"\\Product";
	}

	void Finish() override { m_oKey.Clear(); }

	size_t MaxSize() const override { return 16384; }

	Bytes Generate(Rng& rng) override
	{
		Writer oInput;

		for (size_t n = 1 + rng.Below(5); n > 0; --n)
		{
			static const DWORD TYPES[] = { REG_SZ, REG_SZ, REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_BINARY,
				REG_QWORD, REG_NONE, REG_LINK, 0x12345678 };
			const DWORD nType = TYPES[rng.Below(11)];

			oInput.Text(rng.OneIn(2) ? std::wstring() : RandomText(rng, L"\\", std::vector<std::wstring>(), 2) + L"s");
			oInput.Text(rng.OneIn(5) ? std::wstring() : RandomText(rng, L"\\ ", std::vector<std::wstring>(), 3));
			oInput.Dword(nType);

			Bytes vData;

			if (rng.OneIn(3))
			{
				vData.resize(rng.Below(40));

				for (unsigned char& c : vData)
					c = static_cast<unsigned char>(rng.Next());
			}
			else
			{
				vData = UnitBytes(RandomText(rng, L"", BoundaryNumbers(), 6));

				if (rng.OneIn(2))
					vData.insert(vData.end(), { 0, 0 });	// with its terminator
				if (rng.OneIn(5))
					vData.push_back(0x41);					// an odd byte count
			}

			oInput.Word(static_cast<unsigned>(vData.size()));
			oInput.RestBytes(vData);
		}

		return oInput.Result();
	}

	void Run(const Bytes& vInput) override
	{
		m_oKey.Clear();

		const std::vector<Value> vValues = Decode(vInput);

		for (const Value& oValue : vValues)
			Store(oValue);

		const Tarvix::RegistryCfgProvider oProvider(m_strPublisher, L"Product");

		Check(oProvider.KeyPath() == m_strProductKey, "the provider's key is " + Show(oProvider.KeyPath()));

		for (const Value& oValue : vValues)
		{
			const std::wstring strKey = KeyOf(oValue.m_strSection);
			bool bRaises = false;
			const std::wstring strExpected = Expected(strKey, oValue.m_strName, bRaises);
			const std::string strCase = "value " + Show(oValue.m_strName) + " of type " + Decimal(oValue.m_nType)
				+ " in " + Show(oValue.m_strSection);
			bool bRaised = false;

			std::wstring strRead = Outcome([&]() { return std::wstring(CRegKey::ReadKeyValue(HKEY_CURRENT_USER,
				strKey.c_str(), oValue.m_strName.c_str(), DEFAULT_TEXT).c_str()); }, bRaised);

			Check((strRead == strExpected) && (bRaised == bRaises), strCase + ": ReadKeyValue gave " + Show(strRead)
				+ ", expected " + Show(strExpected));

			strRead = Outcome([&]() { return oProvider.readString(oValue.m_strSection, oValue.m_strName, DEFAULT_TEXT); },
				bRaised);
			Check((strRead == strExpected) && (bRaised == bRaises), strCase + ": the provider gave " + Show(strRead)
				+ ", expected " + Show(strExpected));

			if (!CRegKey::Exists(HKEY_CURRENT_USER, strKey.c_str()))
				continue;

			CRegKey oKey;

			oKey.Open(HKEY_CURRENT_USER, strKey.c_str(), KEY_READ);

			strRead = Outcome([&]() { return std::wstring(oKey.ReadStringValue(oValue.m_strName.c_str(), DEFAULT_TEXT).c_str()); },
				bRaised);
			Check((strRead == strExpected) && (bRaised == bRaises), strCase + ": ReadStringValue gave " + Show(strRead)
				+ ", expected " + Show(strExpected));

			// The unnamed value through RegQueryValueW: its text, or a RegistryException.
			Outcome([&]() { return std::wstring(oKey.ReadDefaultValue().c_str()); }, bRaised);
		}
	}

private:
	ScratchKey   m_oKey;
	std::wstring m_strPublisher;
	std::wstring m_strProductKey;

	std::wstring KeyOf(const std::wstring& strSection) const
	{
		return strSection.empty() ? m_strProductKey : (m_strProductKey + L"\\" + strSection);
	}

	static std::vector<Value> Decode(const Bytes& vInput)
	{
		std::vector<Value> vValues;
		Reader oInput(vInput);

		while (!oInput.AtEnd() && (vValues.size() < 16))
		{
			Value oValue;

			oValue.m_strSection = oInput.Text();
			oValue.m_strName = oInput.Text();
			oValue.m_nType = oInput.Dword();

			for (size_t n = oInput.Word(); (n > 0) && !oInput.AtEnd(); --n)
				oValue.m_vData.push_back(oInput.Byte());

			// A NUL ends a key or value name passed to the registry.
			oValue.m_strSection = oValue.m_strSection.substr(0, oValue.m_strSection.find(L'\0'));
			oValue.m_strName = oValue.m_strName.substr(0, oValue.m_strName.find(L'\0'));
			vValues.push_back(oValue);
		}

		return vValues;
	}

	// Stores the value as it is; a value the registry refuses (a name too long, a key it cannot
	// make) is simply not there.
	void Store(const Value& oValue) const
	{
		HKEY hKey = NULL;

		if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyOf(oValue.m_strSection).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
				&hKey, nullptr) != ERROR_SUCCESS)
			return;

		// The system reads one character past a string's bytes when they lack a terminator.
		Bytes vData(oValue.m_vData);

		vData.insert(vData.end(), { 0, 0, 0, 0 });
		RegSetValueExW(hKey, oValue.m_strName.c_str(), 0, oValue.m_nType, vData.data(),
			static_cast<DWORD>(oValue.m_vData.size()));
		RegCloseKey(hKey);
	}
};

} // namespace

std::unique_ptr<Target> MakeRegistryTarget()
{
	return std::unique_ptr<Target>(new RegistryTarget);
}

} // namespace Fuzz
