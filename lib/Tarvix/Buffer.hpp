#pragma once
// An owned block of bytes on the heap: the store behind memory streams and clipboard data.

#include <Core/Types.hpp>
#include <Tarvix/Stream.hpp>
#include <Tarvix/String.hpp>
#include <cstddef>
#include <windows.h>

class CBuffer
{
public:
	CBuffer();
	explicit CBuffer(size_t nSize);
	CBuffer(const void* pData, size_t nSize);
	// Copies the GlobalSize() bytes of a global memory block (the block stays the caller's).
	explicit CBuffer(HGLOBAL hGlobal);
	CBuffer(const CBuffer& oSrc);
	~CBuffer();

	size_t Size() const;
	// Reallocates when the size differs, keeping the common prefix; new bytes are zero.
	void SetSize(size_t nSize);

	// The bytes; null for an empty buffer.
	void* Buffer();
	const void* Buffer() const;

	// Copy nSize bytes out of / into the buffer at nOffset; nSize 0 does nothing.
	void Get(void* pData, size_t nSize, size_t nOffset = 0) const;
	void Set(const void* pData, size_t nSize, size_t nOffset = 0);

	CBuffer& operator=(const CBuffer& oSrc);
	bool operator==(const CBuffer& oRhs) const;
	bool operator!=(const CBuffer& oRhs) const;

	// A new moveable, zero-initialised, shareable global block holding a copy; null on failure.
	HGLOBAL ToGlobal() const;

	// The bytes as text: UTF-16 (the size must be even) or single bytes widened one per character.
	CString ToString(bool bUnicode) const;
	// The text as bytes: UTF-16 or narrowed single bytes, with or without the terminator.
	void FromString(const CString& str, bool bUnicode, bool bIncludeNull);

	// Stream transfer: a 32-bit byte count followed by the bytes.
	void Read(Tarvix::IInputStream& rStream);
	void Write(Tarvix::IOutputStream& rStream) const;

private:
	size_t m_nSize;
	void*  m_pBuffer;
};

Tarvix::IInputStream& operator>>(Tarvix::IInputStream& rStream, CBuffer& oBuffer);
Tarvix::IOutputStream& operator<<(Tarvix::IOutputStream& rStream, const CBuffer& oBuffer);
