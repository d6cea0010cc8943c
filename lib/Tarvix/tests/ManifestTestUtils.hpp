#pragma once
// Checks of a program's application manifest: the manifest in the program's file (resource type
// 24, id 1) asks for what the program needs, and a test program that carries the same resources
// gets the common controls of version 6 from the system.

#include <gtest/gtest.h>
#include <algorithm>
#include <cwctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <windows.h>

namespace ManifestTest
{

// What every manifest of ours says, each as a text the manifest holds.
struct Requirement
{
	const char* m_pszWhat;
	const char* m_pszText;
};

const Requirement REQUIREMENTS[] =
{
	{ "common controls 6",        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"" },
	{ "the controls' publisher",  "publicKeyToken=\"6595b64144ccf1df\"" },
	{ "no elevation",             "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>" },
	{ "system-aware before 1607", ">true</dpiAware>" },
	{ "per monitor v2 from 1607", ">PerMonitorV2, System</dpiAwareness>" },
	{ "Windows 7",                "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>" },
	{ "Windows 8",                "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>" },
	{ "Windows 8.1",              "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>" },
	{ "Windows 10 and 11",        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>" },
};

// The Windows path of a path on the Unix side (Wine's drive Z: is the Unix root).
inline std::wstring WindowsPath(const std::string& strUnix)
{
	std::wstring strPath = L"Z:";

	for (char c : strUnix)
		strPath += (c == '/') ? L'\\' : static_cast<wchar_t>(c);

	return strPath;
}

inline std::string FileText(const std::string& strUnixPath)
{
	std::ifstream oFile(strUnixPath.c_str(), std::ios::binary);
	std::ostringstream oText;

	oText << oFile.rdbuf();

	return oText.str();
}

typedef std::unique_ptr<std::remove_pointer<HMODULE>::type, decltype(&::FreeLibrary)> Module;

// The manifest in a program's file, or "" when it has none.
inline std::string EmbeddedManifest(const std::wstring& strProgram)
{
	Module pModule(::LoadLibraryExW(strProgram.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE), &::FreeLibrary);

	if (!pModule)
		return std::string();

	HRSRC hInfo = ::FindResourceW(pModule.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
	HGLOBAL hData = (hInfo != NULL) ? ::LoadResource(pModule.get(), hInfo) : NULL;
	const char* pData = (hData != NULL) ? static_cast<const char*>(::LockResource(hData)) : nullptr;

	return (pData != nullptr) ? std::string(pData, ::SizeofResource(pModule.get(), hInfo)) : std::string();
}

// The program (a Unix path) carries the manifest of the source tree, and it says everything.
inline void ExpectManifest(const std::string& strProgram, const std::string& strSource)
{
	const std::string strEmbedded = EmbeddedManifest(WindowsPath(strProgram));

	ASSERT_FALSE(strEmbedded.empty()) << strProgram << " carries no manifest (resource 24, id 1)";
	EXPECT_EQ(FileText(strSource), strEmbedded) << strProgram << " carries another manifest than " << strSource;

	for (const Requirement& rRequirement : REQUIREMENTS)
		EXPECT_NE(std::string::npos, strEmbedded.find(rRequirement.m_pszText))
			<< "the manifest does not ask for " << rRequirement.m_pszWhat << ": " << rRequirement.m_pszText;
}

// A module's path in lower case, as narrow text for messages.
inline std::string ModulePath(HMODULE hModule)
{
	wchar_t szPath[MAX_PATH] = L"";

	::GetModuleFileNameW(hModule, szPath, MAX_PATH);

	std::string strPath;

	for (const wchar_t* p = szPath; *p != L'\0'; ++p)
		strPath += static_cast<char>(::towlower(*p));

	return strPath;
}

// The common controls this process loads by name are those of version 6, the side-by-side
// assembly (not the system folder's version 5), and the standard controls (a button) are its own.
// Wine 8's DllGetVersion answers 5.81 for both versions, so the assembly is told by its file.
inline void ExpectCommonControls6()
{
	Module pComCtl(::LoadLibraryW(L"COMCTL32.DLL"), &::FreeLibrary);

	ASSERT_TRUE(pComCtl);

	const std::string strPath = ModulePath(pComCtl.get());

#ifdef _WIN64
	const char* const pszAssembly = "\\winsxs\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6.";
#else
	const char* const pszAssembly = "\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.";
#endif

	EXPECT_NE(std::string::npos, strPath.find(pszAssembly))
		<< "comctl32 came from " << strPath;

	HWND hButton = ::CreateWindowExW(0, L"BUTTON", L"Button", WS_POPUP, 0, 0, 80, 24, NULL, NULL, NULL, NULL);

	ASSERT_NE(nullptr, hButton);

	HMODULE hProcModule = NULL;
	::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
		reinterpret_cast<LPCWSTR>(::GetWindowLongPtrW(hButton, GWLP_WNDPROC)), &hProcModule);
	::DestroyWindow(hButton);

	EXPECT_EQ(pComCtl.get(), hProcModule) << "a button is drawn by " << ModulePath(hProcModule);
}

} // namespace ManifestTest
