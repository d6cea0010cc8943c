#pragma once
// A file written in full before it takes the place of the file of its name. The bytes go to a
// temporary file beside the target, which replaces the target only when Commit() succeeds; a
// failed or abandoned write (a full disk, an exception on the way) leaves the earlier file as it was
// and removes the temporary one. Errors name the target, not the temporary file.

#include <Tarvix/File.hpp>

class CSafeFile : public CFile
{
public:
	CSafeFile();
	// Without Commit() the temporary file is removed and the target stays untouched.
	~CSafeFile() override;

	// Starts writing the replacement of pszPath; a read-only target raises at once.
	void Create(const tchar* pszPath);
	// Closes the temporary file and moves it over the target.
	void Commit();

	const CPath& Target() const { return m_strTarget; }

	[[noreturn]] void ThrowError(int nError, DWORD nOSError = 0) override;

	// Replaces the file with the bytes through a temporary file.
	static void WriteFile(const tchar* pszPath, const std::vector<unsigned char>& vBytes);

private:
	CPath m_strTarget;
	CPath m_strTemp;

	void Discard();
};
