// The query tool's settings load on hostile stores: values of every kind under the registry key,
// or a hostile ini file beside the program. COrvidApp::LoadConfig must either load exactly what
// the settings rules make of the stored texts, or raise a Core::Exception with the message of the
// first value they reject; nothing else may escape, and nothing may hang. What the rules make of
// each text is worked out here, from the texts as the store gives them.
#include "OrvidTargets.hpp"
#include "FuzzPlatform.hpp"
#include "FuzzText.hpp"
#include "IniText.hpp"
#include "ReferenceNumbers.hpp"
#include <Orvid/OrvidApp.hpp>
#include <Tarvix/AppConfig.hpp>
#include <Tarvix/IniFile.hpp>
#include <Tarvix/StructuredException.hpp>
#include <Core/Exception.hpp>

namespace Fuzz
{

namespace
{

// The order carries meaning: Expected reads the keys by position, takes index 6 (Security) as a
// number and copies the others by fixed index, and StoredOf picks one with nKey % 9. Adding or
// moving a key means changing those places together.
const wchar_t* const CONNECTION_KEYS[] = { L"Name", L"DSN", L"Driver", L"Server", L"Database", L"File", L"Security",
	L"Login", L"Scripts" };
// StoredOf picks from these two lists with % 5 and % 2, so the lengths and the divisors must
// agree.
const wchar_t* const UI_KEYS[] = { L"MainWindow", L"MinColumnWidth", L"MaxColumnWidth", L"NullValue", L"Gridlines" };
const wchar_t* const MAIN_KEYS[] = { L"LastConnection", L"ConnectionCount" };

// The settings as LoadConfig leaves them.
struct Settings
{
	CRect                     m_rcLastPos;
	// The initial values double as the defaults Expected uses for absent values, and match what
	// ResetApp puts in App. If the two drifted apart, a store lacking the key could be reported as
	// a difference.
	unsigned                  m_nMinColWidth = 6;
	unsigned                  m_nMaxColWidth = 25;
	std::wstring              m_strNullValue = L"(null)";
	bool                      m_bGridlines = true;
	// npos means no last connection; Expected also sets it for an index beyond the connections it
	// keeps.
	size_t                    m_nLastConnection = Core::npos;
	std::vector<CConConfig>   m_vConnections;
	std::vector<std::wstring> m_vMRU;
};

// A rejected value: the message LoadConfig must raise.
class Rejected
{
public:
	// Thrown by the helpers below and caught in Run, which compares the text with the message of
	// LoadConfig's exception.
	explicit Rejected(const std::wstring& strMessage) : m_strMessage(strMessage) {}
	std::wstring m_strMessage;
};

std::wstring Section(unsigned nIndex)
{
	return L"Connection[" + std::to_wstring(nIndex) + L"]";
}

// Reads as LoadConfig reads, turning the store's own exceptions into the rejection.
std::wstring Read(Tarvix::AppConfig& oConfig, const std::wstring& strSection, const std::wstring& strKey,
	const std::wstring& strDefault)
{
	// A store may refuse a value by itself, before any rule sees it; its message then becomes the
	// expected one.
	try
	{
		return oConfig.readString(strSection, strKey, strDefault);
	}
	catch (const Core::Exception& e)
	{
		throw Rejected(e.Message());
	}
}

unsigned long long Number(const std::wstring& strText, NumberType eType)
{
	unsigned long long nValue = 0;

	// The message quotes just the text passed in, so a rectangle with one bad edge is rejected
	// with that piece and not with the whole value.
	if (!ReferenceCoreParse(strText, eType, nValue))
		throw Rejected(L"Invalid number: '" + strText + L"'");

	return nValue;
}

unsigned ReadUnsigned(Tarvix::AppConfig& oConfig, const std::wstring& strSection, const std::wstring& strKey,
	unsigned nDefault)
{
	// Asking with an empty default makes an absent value and an empty one alike: both give
	// nDefault and never reach the number parser.
	const std::wstring strText = Read(oConfig, strSection, strKey, L"");

	return strText.empty() ? nDefault : static_cast<unsigned>(Number(strText, NUMBER_UINT32));
}

CRect ReadRect(Tarvix::AppConfig& oConfig, const CRect& rcDefault)
{
	const std::wstring strText = Read(oConfig, L"UI", L"MainWindow", L"");

	if (strText.empty())
		return rcDefault;

	const std::vector<std::wstring> vPieces = ReferenceCommaPieces(strText);

	// The pieces are counted before any is parsed, so "1,x" gets the rectangle message and not the
	// one for a bad number.
	if (vPieces.size() != 4)
		throw Rejected(L"Failed to parse the rectangle: '" + strText + L"'");

	int anEdges[4];

	// Parsing from left to right makes the first bad edge the one reported.
	for (size_t i = 0; i < 4; ++i)
		anEdges[i] = static_cast<int>(Number(vPieces[i], NUMBER_INT32));

	return CRect(anEdges[0], anEdges[1], anEdges[2], anEdges[3]);
}

// The settings the rules make of the store, or the rejection of its first bad value.
Settings Expected(Tarvix::AppConfig& oConfig)
{
	Settings oSettings;
	// The order of the reads below is part of the expected result: the first bad value throws and
	// ends the walk. With both MinColumnWidth and Gridlines bad, the message is the one for
	// MinColumnWidth.
	std::wstring strVersion = Read(oConfig, L"", L"Version", L"1.0");

	if (strVersion.empty())
		strVersion = L"1.0";

	if (strVersion != L"1.0")
		throw Rejected(L"The configuration data is incompatible - '" + strVersion + L"'");

	oSettings.m_rcLastPos = ReadRect(oConfig, oSettings.m_rcLastPos);
	oSettings.m_nMinColWidth = ReadUnsigned(oConfig, L"UI", L"MinColumnWidth", oSettings.m_nMinColWidth);
	oSettings.m_nMaxColWidth = ReadUnsigned(oConfig, L"UI", L"MaxColumnWidth", oSettings.m_nMaxColWidth);
	// Unlike the numbers, an empty text that the store returns is kept and not replaced by the
	// default.
	oSettings.m_strNullValue = Read(oConfig, L"UI", L"NullValue", oSettings.m_strNullValue);

	const std::wstring strGridlines = Read(oConfig, L"UI", L"Gridlines", L"");

	if (!strGridlines.empty())
	{
		// The text must be a number before it can be a bad boolean: "2" gives the boolean message,
		// while a text that is no number gives the number message.
		const unsigned long long nValue = Number(strGridlines, NUMBER_UINT32);

		if (nValue > 1)
			throw Rejected(L"Invalid boolean: '" + strGridlines + L"'");

		oSettings.m_bGridlines = (nValue == 1);
	}

	// Both numbers are read before the count is judged, so a bad LastConnection is reported ahead
	// of a ConnectionCount that is too large.
	const unsigned nLast = ReadUnsigned(oConfig, L"Main", L"LastConnection", static_cast<unsigned>(Core::npos));
	const unsigned nCount = ReadUnsigned(oConfig, L"Main", L"ConnectionCount", 0);

	// Rejecting here bounds the loop below, however large the stored count is.
	if (nCount > COrvidApp::MAX_CONNECTIONS)
		throw Rejected(L"The configuration data is incompatible - 'ConnectionCount=" + std::to_wstring(nCount) + L"'");

	for (unsigned i = 0; i != nCount; ++i)
	{
		CConConfig oConnection;
		// Slot 6 stays empty, because Security goes straight into the connection; keeping the slot
		// lets the indices match CONNECTION_KEYS.
		std::wstring astrTexts[9];

		for (size_t k = 0; k < 9; ++k)
		{
			// Security is parsed at its place in the key order, so a bad number there is raised
			// before Login and Scripts are read.
			if (k == 6)
			{
				const std::wstring strSecurity = Read(oConfig, Section(i), L"Security", L"");

				// Whatever fits in 32 signed bits is kept, with no check that it names a known
				// kind of security.
				oConnection.m_eSecurity = strSecurity.empty() ? 0 : static_cast<int>(Number(strSecurity, NUMBER_INT32));
				continue;
			}

			astrTexts[k] = Read(oConfig, Section(i), CONNECTION_KEYS[k], L"");
		}

		oConnection.m_strName = astrTexts[0];
		oConnection.m_strDSN = astrTexts[1];
		oConnection.m_strDriver = astrTexts[2];
		oConnection.m_strServer = astrTexts[3];
		oConnection.m_strDatabase = astrTexts[4];
		oConnection.m_strFile = astrTexts[5];
		oConnection.m_strLogin = astrTexts[7];
		oConnection.m_strScriptsDir = astrTexts[8];

		// A connection without a name is dropped only after all its values were read, so a bad
		// Security in it still rejects the settings. With a count of 3 and no name in
		// Connection[1], two connections remain, at positions 0 and 1.
		if (!oConnection.m_strName.Empty())
			oSettings.m_vConnections.push_back(oConnection);
	}

	// The index is held against the connections kept, not against ConnectionCount: if two of three
	// remain, a LastConnection of 2 becomes npos.
	oSettings.m_nLastConnection = (nLast < oSettings.m_vConnections.size()) ? nLast : Core::npos;

	// The stored keys count from 1, and gaps close up: texts under 1 and 3 alone become items 0
	// and 1.
	for (unsigned i = 1; i <= COrvidApp::MRU_SIZE; ++i)
	{
		const std::wstring strItem = Read(oConfig, L"MRU", std::to_wstring(i), L"");

		if (!strItem.empty())
			oSettings.m_vMRU.push_back(strItem);
	}

	return oSettings;
}

// Covers the nine values behind CONNECTION_KEYS; a field added to the connections goes unchecked
// until it is compared here too.
bool SameConnection(const CConConfig& a, const CConConfig& b)
{
	return (a.m_strName == b.m_strName) && (a.m_strDSN == b.m_strDSN) && (a.m_strDriver == b.m_strDriver)
		&& (a.m_strServer == b.m_strServer) && (a.m_strDatabase == b.m_strDatabase) && (a.m_strFile == b.m_strFile)
		&& (a.m_eSecurity == b.m_eSecurity) && (a.m_strLogin == b.m_strLogin) && (a.m_strScriptsDir == b.m_strScriptsDir);
}

// What LoadConfig left in the application object, compared with what the rules give.
void CompareLoaded(const Settings& oExpected)
{
	Check(App.m_rcLastPos == oExpected.m_rcLastPos, "the main window's place differs");
	Check(App.m_nMinColWidth == oExpected.m_nMinColWidth, "MinColumnWidth is " + Decimal(App.m_nMinColWidth));
	Check(App.m_nMaxColWidth == oExpected.m_nMaxColWidth, "MaxColumnWidth is " + Decimal(App.m_nMaxColWidth));
	Check(std::wstring(App.m_strNullValue.c_str()) == oExpected.m_strNullValue, "NullValue is " + Show(App.m_strNullValue.c_str()));
	Check(App.m_bGridlines == oExpected.m_bGridlines, "Gridlines differs");
	Check(App.m_nLastConnection == oExpected.m_nLastConnection, "LastConnection is " + Decimal(static_cast<long long>(App.m_nLastConnection)));
	// The sizes are compared first because the loop below indexes the loaded list by the expected
	// count.
	Check(App.m_apConConfigs.size() == oExpected.m_vConnections.size(), Decimal(static_cast<long long>(App.m_apConConfigs.size()))
		+ " connections loaded, expected " + Decimal(static_cast<long long>(oExpected.m_vConnections.size())));

	for (size_t i = 0; i < oExpected.m_vConnections.size(); ++i)
		Check(SameConnection(*App.m_apConConfigs[i], oExpected.m_vConnections[i]), "connection " + Decimal(static_cast<long long>(i)) + " differs");

	Check(App.m_oMRUList.Size() == oExpected.m_vMRU.size(), "the recent connections differ");

	for (size_t i = 0; i < oExpected.m_vMRU.size(); ++i)
		Check(std::wstring(App.m_oMRUList.Item(i).c_str()) == oExpected.m_vMRU[i], "recent connection " + Decimal(static_cast<long long>(i)) + " differs");
}

// The application's settings as they are before a load.
void ResetApp()
{
	// App is one global object shared by all runs, so connections and settings from the last load
	// must go before the next one.
	App.m_apConConfigs.clear();
	App.m_oMRUList = CMRUList(COrvidApp::MRU_SIZE);
	App.m_rcLastPos = CRect();
	App.m_nMinColWidth = 6;
	App.m_nMaxColWidth = 25;
	App.m_strNullValue = L"(null)";
	App.m_bGridlines = true;
	App.m_nLastConnection = Core::npos;
}

// One stored value of the input: where, which key, the registry type and the text.
struct Stored
{
	std::wstring m_strSection;
	std::wstring m_strKey;
	// Used for registry inputs only; in an ini file the same value is plain text.
	DWORD        m_nType;
	std::wstring m_strText;
};

// The value that the three selector bytes of a stored value name, without its text.
Stored StoredOf(unsigned nSection, unsigned nKey, unsigned nType)
{
	Stored oValue;

	// Remainders 4 to 7 all mean a connection, whose index is the selector divided by 8: 20 leaves
	// 4 and gives Connection[2].
	switch (nSection % 8)
	{
		case 0:	oValue.m_strSection = L"";		oValue.m_strKey = L"Version";					break;
		case 1:	oValue.m_strSection = L"UI";	oValue.m_strKey = UI_KEYS[nKey % 5];			break;
		case 2:	oValue.m_strSection = L"Main";	oValue.m_strKey = MAIN_KEYS[nKey % 2];			break;
		// The keys run from 0 to 6, while Expected starts reading at 1, so a text under 0 must
		// have no effect.
		case 3:	oValue.m_strSection = L"MRU";	oValue.m_strKey = std::to_wstring(nKey % 7);	break;
		default:
			oValue.m_strSection = Section(nSection / 8);
			oValue.m_strKey = CONNECTION_KEYS[nKey % 9];
			break;
	}

	// Six of the eight remainders give a string, so a changed type byte still mostly yields text
	// for the settings rules to judge.
	oValue.m_nType = ((nType % 8) == 1) ? REG_DWORD : ((nType % 8) == 2) ? REG_BINARY : REG_SZ;

	return oValue;
}

Stored DecodeStored(Reader& oInput)
{
	// Each byte is read in its own statement because C++ leaves the order of evaluating arguments
	// open, and the bytes must be taken in the order Generate writes them.
	const unsigned nSection = oInput.Byte();
	const unsigned nKey = oInput.Byte();
	Stored oValue = StoredOf(nSection, nKey, oInput.Byte());

	oValue.m_strText = oInput.Text();

	return oValue;
}

// Gives a third of the values hostile text and most others a form that suits the key, so that many
// inputs get past the early checks and reach the later ones.
std::wstring StoredText(Rng& rng, const std::wstring& strKey)
{
	if (rng.OneIn(3))
		return HostileValue(rng, L",");

	if ((strKey == L"MainWindow") && !rng.OneIn(4))
		return std::to_wstring(rng.Between(-50, 2000)) + L"," + std::to_wstring(rng.Between(-50, 2000)) + L","
			+ std::to_wstring(rng.Between(-50, 2000)) + L"," + std::to_wstring(rng.Between(-50, 2000));

	if ((strKey == L"Version") && !rng.OneIn(3))
		return rng.OneIn(2) ? L"1.0" : L"1.1";

	// Small numbers are favoured so that the count, the last connection and the connection
	// sections of one input often fit together.
	if ((strKey == L"ConnectionCount") || (strKey == L"LastConnection") || (strKey == L"Security")
		|| (strKey == L"Gridlines") || (strKey.find(L"Width") != std::wstring::npos))
		return rng.OneIn(4) ? rng.Pick(BoundaryNumbers()) : std::to_wstring(rng.Below(5));

	// The final "n" keeps the text from being empty, so a Name made here keeps its connection and
	// a recent item is not skipped.
	return RandomText(rng, L";{}=", std::vector<std::wstring>(), 4) + L"n";
}

class SettingsTarget : public Target
{
public:
	SettingsTarget() : m_oKey(ProcessTag(L"settings")) {}

	const char* Name() const override { return "settings"; }

	void Prepare() override
	{
		// The fuzz program's own ini file is left behind only by an input that ended the process.
		m_strIniPath = CIniFile().FileName().c_str();
		DeleteFileW(m_strIniPath.c_str());
		// Must lead to the key that m_oKey stands for: StoreInRegistry writes below m_oKey, while
		// AppConfig finds the values through this publisher and the product name.
		App.m_strPublisher = L"OrvidFuzz\\" + ProcessTag(L"settings");
	}

	void Finish() override
	{
		DeleteFileW(m_strIniPath.c_str());
		m_oKey.Clear();
		ResetApp();
	}

	size_t MaxSize() const override { return 16384; }

	// Registry inputs: a 0, then the stored values; ini inputs: a 1, then the file's bytes.
	Bytes Generate(Rng& rng) override
	{
		const bool bIni = rng.OneIn(3);
		const unsigned nConnections = rng.Below(4);
		Writer oInput;
		std::vector<IniLine> vLines;

		oInput.Byte(bIni ? 1 : 0);

		for (size_t n = rng.Below(12); n > 0; --n)
		{
			// Half of the values go to connections, with selectors 4, 12, 20 or 28 for
			// Connection[0] to Connection[3]; the rest use selectors 0 to 3 for the other
			// sections.
			const unsigned nSection = rng.OneIn(2) ? 4 + 8 * rng.Below(nConnections + 1) : rng.Below(4);
			const unsigned nKey = rng.Below(9);
			const unsigned nType = rng.OneIn(10) ? 1 + rng.Below(2) : 0;
			const Stored oStored = StoredOf(nSection, nKey, nType);
			const std::wstring strText = StoredText(rng, oStored.m_strKey);

			// These four writes must keep the order in which DecodeStored reads them.
			oInput.Byte(nSection);
			oInput.Byte(nKey);
			oInput.Byte(nType);
			oInput.Text(strText);

			// The same value in an ini file, where the default section is the product's.
			IniLine oSection;
			IniLine oLine;

			oSection.m_strSection = oStored.m_strSection.empty() ? L"Orvid" : oStored.m_strSection;
			oLine.m_strKey = oStored.m_strKey;
			oLine.m_strValue = strText;
			// Each value brings its own section line, so a section can occur several times in one
			// file.
			vLines.push_back(oSection);
			vLines.push_back(oLine);
		}

		// The ini lines are built for registry inputs too, and simply dropped here.
		if (!bIni)
			return oInput.Result();

		const std::vector<IniLine> vNoise = NoiseLines(rng, 3);

		vLines.insert(vLines.end(), vNoise.begin(), vNoise.end());

		Bytes v = { 1 };
		const Bytes vFile = IniBytes(IniTextOf(vLines, L"\r\n"), rng.Below(3));

		v.insert(v.end(), vFile.begin(), vFile.end());

		return v;
	}

	void Run(const Bytes& vInput) override
	{
		// Both stores are emptied first; otherwise values or a file from the previous input would
		// mix with this one.
		m_oKey.Clear();
		DeleteFileW(m_strIniPath.c_str());

		// Only the lowest bit of the first byte chooses the store, and an empty input is a
		// registry input without values.
		const bool bIni = !vInput.empty() && ((vInput[0] & 1) != 0);

		if (bIni)
			WriteBytes(m_strIniPath, Bytes(vInput.begin() + 1, vInput.end()));
		else
			StoreInRegistry(vInput);

		Tarvix::AppConfig oConfig(App.m_strPublisher, COrvidApp::PRODUCT);

		Check(oConfig.getStorage() == (bIni ? Tarvix::AppConfig::INI_FILE : Tarvix::AppConfig::REGISTRY),
			"the store is not the one the input fills");

		bool bRejected = false;
		std::wstring strMessage;
		Settings oExpected;

		try
		{
			oExpected = Expected(oConfig);
		}
		catch (const Rejected& e)
		{
			bRejected = true;
			strMessage = e.m_strMessage;
		}

		// Reset right before the load, so that a setting LoadConfig leaves alone shows its default
		// and not an older value.
		ResetApp();

		try
		{
			App.LoadConfig();
			Check(!bRejected, "LoadConfig loaded where it must raise " + Show(strMessage));
			CompareLoaded(oExpected);
		}
		catch (const Tarvix::StructuredException&)
		{
			// Passed on ahead of the general handler, so that a fault raised as an exception is
			// never taken for a rejected setting.
			throw;
		}
		catch (const Core::Exception& e)
		{
			Check(bRejected, "LoadConfig raised " + Show(e.Message()) + " where the settings are good");
			Check(e.Message() == strMessage, "LoadConfig raised " + Show(e.Message()) + ", expected " + Show(strMessage));
		}

		if (bIni)
			DeleteFileW(m_strIniPath.c_str());
	}

private:
	ScratchKey   m_oKey;
	std::wstring m_strIniPath;

	void StoreInRegistry(const Bytes& vInput) const
	{
		Reader oInput(vInput);

		// Skips the byte with which Run chose the store.
		oInput.Byte();

		while (!oInput.AtEnd())
		{
			const Stored oValue = DecodeStored(oInput);
			const std::wstring strKey = m_oKey.Path() + L"\\Orvid" + (oValue.m_strSection.empty() ? L"" : L"\\" + oValue.m_strSection);
			HKEY hKey = NULL;

			// A value whose key cannot be created is left out; Expected reads the same registry,
			// so both sides still see the same settings.
			if (RegCreateKeyW(HKEY_CURRENT_USER, strKey.c_str(), &hKey) != ERROR_SUCCESS)
				continue;

			Bytes vData = UnitBytes(oValue.m_strText);

			// The registry stores a string as given, so the terminating NUL has to be part of the
			// data.
			vData.insert(vData.end(), { 0, 0 });

			// A DWORD value has four bytes: longer data loses its tail, and an empty text, just
			// its two zero bytes here, is filled up to the number 0.
			if (oValue.m_nType == REG_DWORD)
				vData.resize(4, 0);

			// A later value under the same key replaces the earlier one.
			RegSetValueExW(hKey, oValue.m_strKey.c_str(), 0, oValue.m_nType, vData.data(), static_cast<DWORD>(vData.size()));
			RegCloseKey(hKey);
		}
	}
};

} // namespace

std::unique_ptr<Target> MakeSettingsTarget()
{
	return std::unique_ptr<Target>(new SettingsTarget);
}

} // namespace Fuzz
