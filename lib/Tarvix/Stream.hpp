#pragma once
// Byte streams: the interfaces every store implements (files, memory buffers, the clipboard)
// and CStream, their common base with the line-oriented text functions.

#include <Core/Types.hpp>
#include <Tarvix/String.hpp>
#include <cstddef>
#include <cstdint>
#include <windows.h>

namespace Tarvix
{

// What every stream offers: the caller's format and version tags, seeking and error raising.
class IStreamBase
{
public:
	// The format and version of what is being read or written; recorded for the caller only.
	virtual int Format() const = 0;
	virtual void SetFormat(int nFormat) = 0;
	virtual int Version() const = 0;
	virtual void SetVersion(int nVersion) = 0;

	// Moves the position; nFrom is FILE_BEGIN, FILE_CURRENT or FILE_END. Returns the new position.
	virtual int64_t Seek(int64_t lOffset, unsigned nFrom) = 0;

	// Raises the store's exception for a stream error code (CStreamException).
	[[noreturn]] virtual void ThrowError(int nError, DWORD nOSError = 0) = 0;

	virtual ~IStreamBase() {}
};

class IInputStream : public virtual IStreamBase
{
public:
	virtual void Read(void* pBuffer, size_t nBytes) = 0;
	virtual bool IsEOF() = 0;
};

class IOutputStream : public virtual IStreamBase
{
public:
	virtual void Write(const void* pBuffer, size_t nBytes) = 0;
};

} // namespace Tarvix

// The base of the concrete streams: mode, format and version, and lines of text.
class CStream : public Tarvix::IInputStream, public Tarvix::IOutputStream
{
public:
	CStream();
	~CStream() override;

	int Format() const override;
	void SetFormat(int nFormat) override;
	int Version() const override;
	void SetVersion(int nVersion) override;

	// GENERIC_READ, GENERIC_WRITE or 0 when closed.
	DWORD Mode() const;
	bool IsOpen() const;

	// Reads up to the next CR, LF or CR LF (or the end of the stream) as UTF-16 characters or as
	// single bytes widened one per character. At the end of the stream the result is empty.
	CString ReadLine(bool bUnicode);

	// Writes the line and CR LF, as UTF-16 or as single bytes (narrowed, '?' for what won't fit).
	void WriteLine(const CString& strLine, bool bUnicode);

protected:
	DWORD m_nMode;
	int   m_nFormat;
	int   m_nVersion;

private:
	CStream(const CStream&) = delete;
	CStream& operator=(const CStream&) = delete;
};
