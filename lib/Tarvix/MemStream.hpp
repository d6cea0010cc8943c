#pragma once
// A stream over a CBuffer that grows as it is written.

#include <Tarvix/Stream.hpp>
#include <cstddef>

class CBuffer;

class CMemStream : public CStream
{
public:
	// The buffer is not owned; it must outlive the stream while the stream is open.
	explicit CMemStream(CBuffer& oBuffer);
	~CMemStream() override;

	// Starts an empty stream for writing (1024 bytes of room).
	void Create();
	// Opens the buffer's existing contents for reading.
	void Open();
	// Ends the stream; after writing the buffer is cut to the bytes written.
	void Close();

	void Read(void* pBuffer, size_t nBytes) override;
	void Write(const void* pBuffer, size_t nBytes) override;
	int64_t Seek(int64_t lOffset, unsigned nFrom) override;
	bool IsEOF() override;
	[[noreturn]] void ThrowError(int nError, DWORD nOSError = 0) override;

	size_t Capacity() const;
	size_t Size() const;
	size_t Position() const;

private:
	enum { GROW_BY = 1024 };

	CBuffer&       m_oBuffer;
	unsigned char* m_pBuffer;
	size_t         m_nCapacity;
	size_t         m_nSize;
	size_t         m_nPos;
};
