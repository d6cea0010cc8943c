#pragma once
// What the targets need of the machine: a scratch folder, files written byte for byte, registry
// keys of their own, and a tag that keeps parallel fuzz processes apart.

#include "FuzzEngine.hpp"
#include <string>
#include <windows.h>

namespace Fuzz
{

// A Unix path as Wine sees it through drive Z:; other paths unchanged.
std::wstring WindowsPath(const std::wstring& strPath);
// The scratch folder of the test run (ORVID_TEST_TMP_UNIX), else the system's temporary folder.
std::wstring ScratchDir();
// "<name>-<process id>": unique among the processes running now.
std::wstring ProcessTag(const wchar_t* pszName);

// Replaces the file with the bytes; raises Failure when it cannot. Every file written gets a
// modification time of its own: the platform's ini functions keep the files they read and read
// one again only when its time has changed, which two writes within a clock tick would not do.
void WriteBytes(const std::wstring& strPath, const Bytes& vBytes);

// HKEY_CURRENT_USER\Software\OrvidFuzz\<tag>: deleted when made and when destroyed.
class ScratchKey
{
public:
	explicit ScratchKey(const std::wstring& strTag);
	~ScratchKey();

	// The key's path under HKEY_CURRENT_USER.
	const std::wstring& Path() const { return m_strPath; }
	// Deletes the key's subkeys and values.
	void Clear() const;

private:
	std::wstring m_strPath;

	ScratchKey(const ScratchKey&) = delete;
	ScratchKey& operator=(const ScratchKey&) = delete;
};

} // namespace Fuzz
