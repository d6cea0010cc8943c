/*
 * Reads or writes a caller's CBuffer through one moving position. Create or Open must come first:
 * each sets the mode, caches the buffer's address and sets capacity, size and position, and Close
 * resets them all. Size counts the bytes that hold data and capacity the bytes allocated, so
 * position <= size <= capacity holds throughout. Failures leave through ThrowError as a
 * CMemStreamException.
 */
#include <Tarvix/MemStream.hpp>

#include <Core/Debug.hpp>
#include <Tarvix/Buffer.hpp>
#include <Tarvix/MemStreamException.hpp>
#include <algorithm>
#include <cstring>

CMemStream::CMemStream(CBuffer& oBuffer)
	: m_oBuffer(oBuffer)
	, m_pBuffer(nullptr)
	, m_nCapacity(0)
	, m_nSize(0)
	, m_nPos(0)
{
}

CMemStream::~CMemStream()
{
	// A write stream that is still open gets its buffer cut to the final size here.
	if (m_nMode != 0)
		Close();
}

void CMemStream::Create()
{
	ASSERT(m_nMode == 0);

	m_oBuffer.SetSize(GROW_BY);

	m_pBuffer   = static_cast<unsigned char*>(m_oBuffer.Buffer());
	m_nCapacity = GROW_BY;
	m_nSize     = 0;
	m_nPos      = 0;
	m_nMode     = GENERIC_WRITE;
}

void CMemStream::Open()
{
	ASSERT(m_nMode == 0);

	m_pBuffer   = static_cast<unsigned char*>(m_oBuffer.Buffer());
	m_nCapacity = m_oBuffer.Size();
	m_nSize     = m_oBuffer.Size();
	m_nPos      = 0;
	m_nMode     = GENERIC_READ;
}

void CMemStream::Close()
{
	ASSERT(m_nMode != 0);

	// Writing leaves spare room: 10 bytes written after Create sit in a buffer of 1024, which is
	// cut to 10.
	if (m_nMode == GENERIC_WRITE)
		m_oBuffer.SetSize(m_nSize);

	m_pBuffer   = nullptr;
	m_nCapacity = 0;
	m_nSize     = 0;
	m_nPos      = 0;
	m_nMode     = 0;
}

void CMemStream::Read(void* pBuffer, size_t nBytes)
{
	ASSERT(m_nMode == GENERIC_READ);
	ASSERT((pBuffer != nullptr) || (nBytes == 0));

	// Position never exceeds size, so the subtraction cannot wrap, whereas position + nBytes
	// could. A request beyond the end copies nothing.
	if ((m_nMode == 0) || (nBytes > m_nSize - m_nPos))
		ThrowError(CStreamException::READ_FAILED);

	if (nBytes != 0)
		std::memcpy(pBuffer, m_pBuffer + m_nPos, nBytes);

	m_nPos += nBytes;
}

void CMemStream::Write(const void* pBuffer, size_t nBytes)
{
	ASSERT(m_nMode == GENERIC_WRITE);
	ASSERT((pBuffer != nullptr) || (nBytes == 0));

	if (m_nMode != GENERIC_WRITE)
		ThrowError(CStreamException::WRITE_FAILED);

	if (nBytes == 0)
		return;

	if (nBytes > m_nCapacity - m_nPos)
	{
		// Growing by at least the request makes one step enough: with position and capacity at
		// 1024, 3000 bytes give a capacity of 4024 and 10 bytes give 2048.
		const size_t nGrowBy = std::max<size_t>(GROW_BY, nBytes);

		m_oBuffer.SetSize(m_nCapacity + nGrowBy);

		// Resizing may move the storage, so the cached address is fetched again.
		m_pBuffer    = static_cast<unsigned char*>(m_oBuffer.Buffer());
		m_nCapacity += nGrowBy;
	}

	std::memcpy(m_pBuffer + m_nPos, pBuffer, nBytes);

	m_nPos += nBytes;
	// Overwriting earlier bytes after a Seek must not shrink the stream.
	m_nSize = std::max(m_nSize, m_nPos);
}

int64_t CMemStream::Seek(int64_t lOffset, unsigned nFrom)
{
	ASSERT(m_nMode != 0);
	ASSERT((nFrom == FILE_BEGIN) || (nFrom == FILE_CURRENT) || (nFrom == FILE_END));

	int64_t lPos = 0;

	// FILE_END counts the offset from the end as the file streams do (size + offset, so a
	// negative offset moves back): code written against the stream interfaces behaves the same
	// on every store.
	switch (nFrom)
	{
		case FILE_BEGIN:   lPos = lOffset;                                 break;
		case FILE_CURRENT: lPos = static_cast<int64_t>(m_nPos) + lOffset;  break;
		case FILE_END:     lPos = static_cast<int64_t>(m_nSize) + lOffset; break;
		default:           ThrowError(CStreamException::SEEK_FAILED);
	}

	// The end itself is a valid position: with size 100, FILE_END with -10 gives 90 and with 0
	// gives 100, but 101 fails.
	if ((m_nMode == 0) || (lPos < 0) || (lPos > static_cast<int64_t>(m_nSize)))
		ThrowError(CStreamException::SEEK_FAILED);

	m_nPos = static_cast<size_t>(lPos);

	return lPos;
}

bool CMemStream::IsEOF()
{
	ASSERT(m_nMode != 0);

	return m_nPos >= m_nSize;
}

void CMemStream::ThrowError(int nError, DWORD /*nOSError*/)
{
	throw CMemStreamException(nError);
}

size_t CMemStream::Capacity() const
{
	return m_nCapacity;
}

size_t CMemStream::Size() const
{
	return m_nSize;
}

size_t CMemStream::Position() const
{
	return m_nPos;
}
