// The installer's script reader on hostile scripts. Start-up (CSetupApp::LoadScript) must either
// accept the script without a word or show exactly one of the four messages of its rules, in their
// order and with their captions; the file list must verify as its rules say (the first empty name,
// else the first missing file, else nothing); the shortcut lists must hold the script's items; the
// options dialog must open on the folder the script proposes. Nothing may hang, however large a
// list's count.
#include "SetupTargets.hpp"
#include "FuzzPlatform.hpp"
#include "FuzzText.hpp"
#include "IniText.hpp"
#include "../../Setup/FileList.hpp"
#include "../../Setup/ScriptList.hpp"
#include "../../Setup/SetupApp.hpp"
#include "../../Setup/SetupRsc.hpp"
#include <Tarvix/tests/WindowTestSupport.hpp>
#include <Core/StringUtils.hpp>
#include <algorithm>

namespace Fuzz
{

namespace
{

// The files of the installation set beside the script.
const wchar_t* const SET_FILES[] = { L"Widget.exe", L"Readme.txt", L"a,b.dll" };

struct Box
{
	bool         m_bShown = false;
	std::wstring m_strCaption;
	std::wstring m_strText;
};

// The box start-up must show for the script, or none.
Box ExpectedBox(const CIniFile& oScript)
{
	const std::wstring strPath = oScript.FileName().c_str();
	const std::wstring strVersion = oScript.ReadString(L"Version", L"Version", L"").c_str();
	const std::wstring strTitle = oScript.ReadString(L"Main", L"Title", L"").c_str();
	Box oBox;

	oBox.m_bShown = true;
	oBox.m_strCaption = L"Setup";

	if (strVersion.empty())
		oBox.m_strText = L"The Setup script file is missing or corrupt:-\n\nScript: " + strPath;
	else if (strVersion != L"1.2")
		oBox.m_strText = L"The Setup script is for a different version of this installer:-\n\nFound:      '" + strVersion
			+ L"'\nExpected: '1.2'\n\nScript: " + strPath;
	else if (strTitle.empty())
	{
		oBox.m_strCaption = L"";
		oBox.m_strText = L"The Setup script file is missing the window title:-\n\nEntry: [Main] Title=\nScript: " + strPath + L"\n";
	}
	else if (oScript.ReadString(L"Main", L"Product", L"").Empty())
	{
		oBox.m_strCaption = strTitle;
		oBox.m_strText = L"The Setup script file is missing the product name:-\n\nEntry: [Main] Product=\nScript: " + strPath + L"\n";
	}
	else
		oBox = Box();

	return oBox;
}

// The list's first item whose name is empty or names no file of the set, as Verify reports it.
// Items after the last one present are empty, so the first of them ends the walk.
std::wstring ExpectedVerify(const CIniFile& oScript, const CPath& strSourceDir)
{
	const int nCount = oScript.ReadInt(L"Files", L"Count", 0);

	for (int i = 0; i < nCount; ++i)
	{
		const std::wstring strItem = oScript.ReadString(L"Files", Core::Fmt(L"File[%d]", i).c_str(), L"").c_str();
		const std::wstring strName = strItem.substr(0, strItem.find(L','));

		if (strName.empty())
			return Core::Fmt(L"Failed to verify the File List.\nFile entry [%d] is empty", i);

		const CPath strSource(strSourceDir, strName.c_str());

		if (!strSource.Exists() || strSource.IsFolder())
			return Core::Fmt(L"Failed to verify the File List.\nThe following file is missing:-\n\n%s", strSource.c_str());
	}

	return std::wstring();
}

std::wstring ScriptLine(Rng& rng, const wchar_t* pszKey, const std::wstring& strGood)
{
	return std::wstring(pszKey) + L"=" + (rng.OneIn(4) ? HostileValue(rng, L"%,") : strGood);
}

std::wstring Count(Rng& rng, size_t nItems)
{
	static const wchar_t* const COUNTS[] = { L"-1", L"0", L"2147483647", L"4294967295", L"-2147483648", L"0x10",
		L"5abc", L" 3", L"99999999999", L"1000000" };

	return rng.OneIn(4) ? std::wstring(COUNTS[rng.Below(10)]) : std::to_wstring(nItems + (rng.OneIn(3) ? rng.Below(3) : 0));
}

std::wstring List(Rng& rng, const wchar_t* pszItem)
{
	const size_t nItems = rng.Below(5);
	std::wstring str = std::wstring(L"[") + pszItem + L"s]\r\nCount=" + Count(rng, nItems) + L"\r\n";

	for (size_t i = 0; i < nItems; ++i)
	{
		const size_t nIndex = rng.OneIn(5) ? rng.Below(2000000) : i;
		std::wstring strValue = SET_FILES[rng.Below(3)];

		if (rng.OneIn(3))
			strValue += L"," + RandomText(rng, L",%", { L"%TargetDir%", L"%ProgramFiles%", L"Sub" }, 3)
				+ L"," + RandomText(rng, L",", std::vector<std::wstring>(), 2);

		if (rng.OneIn(5))
			strValue = HostileValue(rng, L",\\.");

		str += std::wstring(pszItem) + L"[" + std::to_wstring(nIndex) + L"]=" + strValue + L"\r\n";
	}

	return str;
}

class SetupScriptTarget : public Target
{
public:
	const char* Name() const override { return "setup"; }

	void Prepare() override
	{
		m_strSet = ScratchDir() + L"\\" + ProcessTag(L"setup");
		CreateDirectoryW(m_strSet.c_str(), nullptr);

		for (const wchar_t* pszFile : SET_FILES)
			WriteBytes(m_strSet + L"\\" + pszFile, Bytes{ 'M', 'Z' });

		CreateDirectoryW((m_strSet + L"\\Folder").c_str(), nullptr);
		m_strScript = m_strSet + L"\\Setup.ini";
		App.m_bIsNT = true;
	}

	void Finish() override
	{
		for (const wchar_t* pszFile : SET_FILES)
			DeleteFileW((m_strSet + L"\\" + pszFile).c_str());

		DeleteFileW(m_strScript.c_str());
		RemoveDirectoryW((m_strSet + L"\\Folder").c_str());
		RemoveDirectoryW(m_strSet.c_str());
	}

	size_t MaxSize() const override { return 16384; }

	std::vector<Bytes> Dictionary() const override
	{
		return UnitWords({ L"\r\n", L"[Version]\r\nVersion=1.2\r\n", L"[Main]\r\n", L"Title=", L"Product=", L"Count=",
			L"File[0]=", L"[Files]\r\n", L"[Shortcuts]\r\n", L"=", L",", L"%TargetDir%" });
	}

	Bytes Generate(Rng& rng) override
	{
		static const wchar_t* const VERSIONS[] = { L"1.2", L"1.2", L"1.2", L"1.1", L"1.20", L" 1.2", L"1.2 ;x", L"" };
		std::wstring strText;

		if (!rng.OneIn(8))
			strText += std::wstring(L"[Version]\r\nVersion=") + VERSIONS[rng.Below(8)] + L"\r\n";

		strText += L"[Main]\r\n" + ScriptLine(rng, L"Title", L"Widget Setup") + L"\r\n"
			+ ScriptLine(rng, L"Product", L"Widget") + L"\r\n" + ScriptLine(rng, L"Author", L"Makers") + L"\r\n"
			+ ScriptLine(rng, L"DefRoot", L"%ProgramFiles%") + L"\r\n" + ScriptLine(rng, L"DefFolder", L"Widget") + L"\r\n"
			+ ScriptLine(rng, L"ProgIcon", L"True") + L"\r\n" + ScriptLine(rng, L"AllUsers", L"f") + L"\r\n"
			+ ScriptLine(rng, L"NewGroup", L"t") + L"\r\n" + ScriptLine(rng, L"ProgGroup", L"Widget") + L"\r\n";

		strText += List(rng, L"File") + List(rng, L"Shortcut") + List(rng, L"DeskIcon");
		strText += IniTextOf(NoiseLines(rng, 2), L"\r\n");

		return IniBytes(strText, rng.OneIn(4) ? rng.Below(3) : 0);
	}

	void Run(const Bytes& vInput) override
	{
		WriteBytes(m_strScript, vInput);

		const CIniFile oScript(m_strScript.c_str());
		const Box oExpected = ExpectedBox(oScript);

		App.m_oScript = oScript;
		App.m_strTitle = L"Setup";

		bool bLoaded = false;
		std::vector<TarvixTest::ShownBox> vBoxes;

		{
			TarvixTest::BoxCatcher oBoxes;

			bLoaded = App.LoadScript();
			vBoxes = oBoxes.m_vBoxes;
		}

		Check(bLoaded == !oExpected.m_bShown, std::string("LoadScript ") + (bLoaded ? "accepted" : "refused") + " the script");
		Check(vBoxes.size() == (oExpected.m_bShown ? 1u : 0u), "start-up showed " + Decimal(static_cast<long long>(vBoxes.size()))
			+ " boxes");

		if (oExpected.m_bShown)
		{
			Check(vBoxes[0].m_strText == oExpected.m_strText, "start-up showed " + Show(vBoxes[0].m_strText) + ", expected "
				+ Show(oExpected.m_strText));
			Check(vBoxes[0].m_strCaption == oExpected.m_strCaption, "the box's caption is " + Show(vBoxes[0].m_strCaption));
			return;
		}

		CheckLists(oScript);

		if ((Hash(vInput) % 8) == 0)
			CheckDialog(oScript);
	}

private:
	std::wstring m_strSet;
	std::wstring m_strScript;

	void CheckLists(const CIniFile& oScript) const
	{
		CFileList oFiles;
		const CPath strInstallDir(L"C:\\Program Files\\Widget");

		oFiles.Load(oScript, strInstallDir);

		const std::wstring strVerified = oFiles.Verify(CPath(m_strSet.c_str())).c_str();
		const std::wstring strExpected = ExpectedVerify(oScript, CPath(m_strSet.c_str()));

		Check(strVerified == strExpected, "Verify gave " + Show(strVerified) + ", expected " + Show(strExpected));

		for (const wchar_t* pszList : { L"File", L"Shortcut", L"DeskIcon" })
			CheckList(oScript, pszList);
	}

	// The lists item by item: ReadScriptList up to its first empty item, ReadScriptItems with the
	// items that are not empty (all of them when the walk reaches the count, else those it meets
	// first).
	static void CheckList(const CIniFile& oScript, const wchar_t* pszList)
	{
		const int MAX_WALK = 300;
		const std::wstring strSection = std::wstring(pszList) + L"s";
		const int nCount = oScript.ReadInt(strSection.c_str(), L"Count", 0);
		std::vector<std::wstring> vList;
		std::vector<std::wstring> vItems;
		bool bEnded = false;

		for (int i = 0; (i < nCount) && (i < MAX_WALK); ++i)
		{
			const std::wstring strItem = oScript.ReadString(strSection.c_str(), Core::Fmt(L"%s[%d]", pszList, i).c_str(), L"").c_str();

			if (!bEnded)
				vList.push_back(strItem);

			bEnded = bEnded || strItem.empty();

			if (!strItem.empty())
				vItems.push_back(strItem);
		}

		const std::vector<std::wstring> vRead = Texts(ReadScriptList(oScript, pszList));
		const std::vector<std::wstring> vFound = Texts(ReadScriptItems(oScript, pszList));
		const std::string strList = Show(pszList);

		if (bEnded || (nCount <= MAX_WALK))
			Check(vRead == vList, "ReadScriptList(" + strList + ") gave " + Decimal(static_cast<long long>(vRead.size()))
				+ " items, expected " + Decimal(static_cast<long long>(vList.size())));

		if (nCount <= MAX_WALK)
			Check(vFound == vItems, "ReadScriptItems(" + strList + ") gave " + Decimal(static_cast<long long>(vFound.size()))
				+ " items, expected " + Decimal(static_cast<long long>(vItems.size())));
		else
			Check((vFound.size() >= vItems.size()) && std::equal(vItems.begin(), vItems.end(), vFound.begin()),
				"ReadScriptItems(" + strList + ") does not begin with the first items");
	}

	static std::vector<std::wstring> Texts(const CStrArray& astr)
	{
		std::vector<std::wstring> v;

		for (size_t i = 0; i < astr.Size(); ++i)
			v.push_back(astr[i].c_str());

		return v;
	}

	// The options dialog on the script: it opens on the proposed folder; the only box it may show
	// is the warning for installations for all users.
	static void CheckDialog(const CIniFile& oScript)
	{
		CPath strFolder(oScript.ReadString(L"Main", L"DefRoot", L"%ProgramFiles%"), oScript.ReadString(L"Main", L"DefFolder", L""));

		strFolder.ExpandVars();

		TarvixTest::BoxCatcher oBoxes;

		Check(App.ShowMainWindow(), "the main window did not open");

		wchar_t szFolder[1024] = L"";

		GetWindowTextW(GetDlgItem(App.m_oAppWnd.m_oAppDlg.Handle(), IDC_FOLDER), szFolder, 1024);
		App.m_oAppWnd.Destroy();
		TarvixTest::PumpMessages();

		Check(std::wstring(szFolder) == strFolder.c_str(), "the dialog proposes " + Show(szFolder) + ", expected "
			+ Show(strFolder.c_str()));

		for (const TarvixTest::ShownBox& oBox : oBoxes.m_vBoxes)
			Check(oBox.m_strText == L"Please ensure you have Administrative rights\nbefore attempting an installation for all users.",
				"the dialog showed " + Show(oBox.m_strText));
	}
};

} // namespace

std::unique_ptr<Target> MakeSetupScriptTarget()
{
	return std::unique_ptr<Target>(new SetupScriptTarget);
}

} // namespace Fuzz
