#pragma once
// The Windows clipboard as a stream over one format, and plain-text copy and paste.

#include <Core/SharedPtr.hpp>
#include <Tarvix/Buffer.hpp>
#include <Tarvix/MemStream.hpp>
#include <Tarvix/Stream.hpp>
#include <Tarvix/String.hpp>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

class CClipboard : public CStream
{
public:
	CClipboard();
	// Closes the clipboard if it is still open (errors are swallowed here).
	~CClipboard() override;

	// Opens the clipboard and reads (GENERIC_READ) or replaces (GENERIC_WRITE) the data of nFormat.
	// Keep the clipboard open only briefly: other programs cannot use it meanwhile.
	void Open(DWORD nMode, UINT nFormat);
	// Hands written data to the clipboard and closes it.
	void Close();

	void Read(void* pBuffer, size_t nBytes) override;
	void Write(const void* pBuffer, size_t nBytes) override;
	int64_t Seek(int64_t lOffset, unsigned nFrom) override;
	bool IsEOF() override;
	[[noreturn]] void ThrowError(int nError, DWORD nOSError = 0) override;

	// The clipboard format in use while open, else 0.
	UINT ClipFormat() const;

	// Replaces the clipboard's contents with the text (CF_UNICODETEXT) on behalf of hOwner.
	static bool CopyText(HWND hOwner, const tchar* pszText);
	// The same with a text made of blocks, one after another: a large text is put together once,
	// in the clipboard's own memory. False also when that memory cannot be had.
	static bool CopyText(HWND hOwner, const std::vector<std::wstring>& vBlocks);
	// The same with nChars characters that fnFill writes straight into the clipboard's block (the
	// terminator is added).
	static bool CopyText(HWND hOwner, size_t nChars, const std::function<void(wchar_t*)>& fnFill);
	// Makes hOwner the clipboard's owner with a text it renders only when one is asked for:
	// GetClipboardData then sends it WM_RENDERFORMAT, and WM_RENDERALLFORMATS when it goes.
	static bool PromiseText(HWND hOwner);
	// Answers WM_RENDERFORMAT for CF_UNICODETEXT with nChars characters that fnFill writes (the
	// clipboard is open already). False when the memory cannot be had.
	static bool RenderText(size_t nChars, const std::function<void(wchar_t*)>& fnFill);
	// Answers WM_RENDERALLFORMATS: renders the text while hOwner still owns the clipboard.
	static bool RenderTextBeforeLeaving(HWND hOwner, size_t nChars, const std::function<void(wchar_t*)>& fnFill);
	// Takes the clipboard's CF_UNICODETEXT; false when there is none.
	static bool PasteText(CString& strText);

	static bool IsEmpty();
	static bool IsFormatAvailable(UINT nFormat);
	static bool IsStdFormat(UINT nFormat);
	static UINT RegisterFormat(const tchar* pszFormat);
	// "CF_TEXT" ... for standard formats, the registered name for the others.
	static CString FormatName(UINT nFormat);
	// The standard format named (ignoring case), or 0.
	static UINT FormatHandle(const tchar* pszFormat);

private:
	Core::SharedPtr<CBuffer>    m_pBuffer;
	Core::SharedPtr<CMemStream> m_pStream;
	UINT                        m_nClipFormat;
};
