#pragma once
// Shell links read back through the shell's own link interfaces.

#include <string>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace SetupTest
{

// COM for the thread while it exists.
class ComScope
{
public:
	ComScope() : m_bInit(SUCCEEDED(::CoInitialize(nullptr))) {}
	~ComScope() { if (m_bInit) ::CoUninitialize(); }

private:
	bool m_bInit;
	ComScope(const ComScope&) = delete;
	ComScope& operator=(const ComScope&) = delete;
};

// Owns one COM interface pointer.
template<typename T>
class ComRef
{
public:
	ComRef() : m_p(nullptr) {}
	~ComRef() { if (m_p != nullptr) m_p->Release(); }
	T* operator->() const { return m_p; }
	void** Out() { return reinterpret_cast<void**>(&m_p); }
	explicit operator bool() const { return m_p != nullptr; }

private:
	T* m_p;
	ComRef(const ComRef&) = delete;
	ComRef& operator=(const ComRef&) = delete;
};

// A shell link as the shell's link interfaces read it back.
struct LinkInfo
{
	bool         m_bLoaded = false;
	std::wstring m_strTarget;
	std::wstring m_strWorkDir;
	std::wstring m_strDescription;
};

inline LinkInfo ReadLink(const std::wstring& strLink)
{
	LinkInfo oInfo;
	ComScope oCom;
	ComRef<IShellLinkW>  pLink;
	ComRef<IPersistFile> pFile;

	if ( FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, pLink.Out()))
	  || FAILED(pLink->QueryInterface(IID_IPersistFile, pFile.Out()))
	  || FAILED(pFile->Load(strLink.c_str(), STGM_READ)) )
		return oInfo;

	wchar_t szText[MAX_PATH + 1] = L"";
	oInfo.m_bLoaded = true;

	if (SUCCEEDED(pLink->GetPath(szText, MAX_PATH, nullptr, SLGP_RAWPATH)))
		oInfo.m_strTarget = szText;

	szText[0] = L'\0';
	if (SUCCEEDED(pLink->GetWorkingDirectory(szText, MAX_PATH)))
		oInfo.m_strWorkDir = szText;

	szText[0] = L'\0';
	if (SUCCEEDED(pLink->GetDescription(szText, MAX_PATH)))
		oInfo.m_strDescription = szText;

	return oInfo;
}

} // namespace SetupTest
