/*
 * Manages a heap block and its length as a pair: m_pBuffer is null exactly when m_nSize is 0. New
 * blocks come zeroed from AllocBytes, and SetSize keeps that promise when growing. Global memory,
 * strings and streams are converted by copying, so the buffer never shares its block with them.
 * Operations that allocate do so before they change the members, which leaves the old contents
 * intact when memory runs out.
 */
#include <Tarvix/Buffer.hpp>

#include <Core/AnsiWide.hpp>
#include <Core/Debug.hpp>
#include <Tarvix/String.hpp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace
{

// Size 0 gives null without allocating, so a null result means an empty block; a failed allocation
// throws instead.
void* AllocBytes(size_t nSize)
{
	if (nSize == 0)
		return nullptr;

	void* pBuffer = std::calloc(nSize, 1);

	if (pBuffer == nullptr)
		throw std::bad_alloc();

	return pBuffer;
}

} // namespace

CBuffer::CBuffer()
	: m_nSize(0)
	, m_pBuffer(nullptr)
{
}

CBuffer::CBuffer(size_t nSize)
	: m_nSize(nSize)
	, m_pBuffer(AllocBytes(nSize))
{
}

CBuffer::CBuffer(const void* pData, size_t nSize)
	: m_nSize(nSize)
	, m_pBuffer(AllocBytes(nSize))
{
	ASSERT((pData != nullptr) || (nSize == 0));

	if (nSize != 0)
		std::memcpy(m_pBuffer, pData, nSize);
}

CBuffer::CBuffer(HGLOBAL hGlobal)
	: m_nSize(0)
	, m_pBuffer(nullptr)
{
	ASSERT(hGlobal != NULL);

	// GlobalSize may report more than was originally requested, because the system can round an
	// allocation up.
	const size_t nSize = ::GlobalSize(hGlobal);

	if (nSize == 0)
		return;

	const void* pData = ::GlobalLock(hGlobal);

	if (pData == nullptr)
		return;

	// The source block must be unlocked even when the allocation throws, since no destructor runs
	// for a half-constructed object.
	try
	{
		m_pBuffer = AllocBytes(nSize);
	}
	catch (...)
	{
		::GlobalUnlock(hGlobal);
		throw;
	}

	std::memcpy(m_pBuffer, pData, nSize);
	// Set only once the copy exists, so the early returns above leave a valid empty buffer.
	m_nSize = nSize;

	::GlobalUnlock(hGlobal);
}

CBuffer::CBuffer(const CBuffer& oSrc)
	: m_nSize(oSrc.m_nSize)
	, m_pBuffer(AllocBytes(oSrc.m_nSize))
{
	if (m_nSize != 0)
		std::memcpy(m_pBuffer, oSrc.m_pBuffer, m_nSize);
}

CBuffer::~CBuffer()
{
	std::free(m_pBuffer);
}

size_t CBuffer::Size() const
{
	return m_nSize;
}

void CBuffer::SetSize(size_t nSize)
{
	if (nSize == m_nSize)
		return;

	// Size 0 is handled apart because realloc with 0 has no dependable result.
	if (nSize == 0)
	{
		std::free(m_pBuffer);
		m_pBuffer = nullptr;
		m_nSize   = 0;
		return;
	}

	// On failure realloc leaves the old block alive, so m_pBuffer is not overwritten until the
	// result has been checked.
	void* pBuffer = std::realloc(m_pBuffer, nSize);

	if (pBuffer == nullptr)
		throw std::bad_alloc();

	// realloc leaves added bytes undefined: growing from 4 to 10 clears the 6 bytes from offset 4.
	if (nSize > m_nSize)
		std::memset(static_cast<unsigned char*>(pBuffer) + m_nSize, 0, nSize - m_nSize);

	m_pBuffer = pBuffer;
	m_nSize   = nSize;
}

void* CBuffer::Buffer()
{
	return m_pBuffer;
}

const void* CBuffer::Buffer() const
{
	return m_pBuffer;
}

void CBuffer::Get(void* pData, size_t nSize, size_t nOffset) const
{
	if (nSize == 0)
		return;

	ASSERT(pData != nullptr);
	ASSERT(m_pBuffer != nullptr);
	ASSERT(nOffset < m_nSize);
	// Subtracting rather than adding nOffset and nSize cannot overflow once nOffset < m_nSize
	// holds: with 10 bytes and offset 8, at most 2 may be copied.
	ASSERT(nSize <= m_nSize - nOffset);

	// Never copy outside the block, whatever the caller asked for.
	if ((pData == nullptr) || (nOffset >= m_nSize) || (nSize > m_nSize - nOffset))
		return;

	std::memcpy(pData, static_cast<const unsigned char*>(m_pBuffer) + nOffset, nSize);
}

void CBuffer::Set(const void* pData, size_t nSize, size_t nOffset)
{
	if (nSize == 0)
		return;

	ASSERT(pData != nullptr);
	ASSERT(m_pBuffer != nullptr);
	ASSERT(nOffset < m_nSize);
	ASSERT(nSize <= m_nSize - nOffset);

	// Never copy outside the block, whatever the caller asked for.
	if ((pData == nullptr) || (nOffset >= m_nSize) || (nSize > m_nSize - nOffset))
		return;

	std::memcpy(static_cast<unsigned char*>(m_pBuffer) + nOffset, pData, nSize);
}

CBuffer& CBuffer::operator=(const CBuffer& oSrc)
{
	ASSERT(this != &oSrc);

	if (this != &oSrc)
	{
		// The copy is allocated before the old block is freed, so an exception leaves this buffer
		// unchanged.
		void* pBuffer = AllocBytes(oSrc.m_nSize);

		if (oSrc.m_nSize != 0)
			std::memcpy(pBuffer, oSrc.m_pBuffer, oSrc.m_nSize);

		std::free(m_pBuffer);
		m_pBuffer = pBuffer;
		m_nSize   = oSrc.m_nSize;
	}

	return *this;
}

bool CBuffer::operator==(const CBuffer& oRhs) const
{
	if (m_nSize != oRhs.m_nSize)
		return false;

	// Two empty buffers are equal, and the null pointers never reach memcmp.
	return (m_nSize == 0) || (std::memcmp(m_pBuffer, oRhs.m_pBuffer, m_nSize) == 0);
}

bool CBuffer::operator!=(const CBuffer& oRhs) const
{
	return !(*this == oRhs);
}

HGLOBAL CBuffer::ToGlobal() const
{
	HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, m_nSize);

	if (hGlobal == NULL)
		return NULL;

	// An empty buffer skips the lock, as a moveable block of size 0 has no memory to lock.
	if (m_nSize != 0)
	{
		void* pData = ::GlobalLock(hGlobal);

		if (pData == nullptr)
		{
			::GlobalFree(hGlobal);
			return NULL;
		}

		std::memcpy(pData, m_pBuffer, m_nSize);
		::GlobalUnlock(hGlobal);
	}

	return hGlobal;
}

CString CBuffer::ToString(bool bUnicode) const
{
	CString str;

	if (m_nSize == 0)
		return str;

	if (bUnicode)
	{
		ASSERT((m_nSize % 2) == 0);

		const size_t nChars = m_nSize / sizeof(wchar_t);

		if (nChars != 0)
			str.Copy(static_cast<const wchar_t*>(m_pBuffer), nChars);
	}
	else
	{
		const char*   pBytes  = static_cast<const char*>(m_pBuffer);
		const tstring strWide = Core::ansiRangeToWide(pBytes, pBytes + m_nSize);

		str.Copy(strWide.c_str(), strWide.length());
	}

	return str;
}

void CBuffer::FromString(const CString& str, bool bUnicode, bool bIncludeNull)
{
	const tchar* psz    = str;
	// Length() leaves out the terminator: "AB" with bIncludeNull makes 3 characters, or 6 bytes as
	// UTF-16.
	const size_t nChars = str.Length() + (bIncludeNull ? 1 : 0);

	if (bUnicode)
	{
		SetSize(nChars * sizeof(wchar_t));
		Set(psz, nChars * sizeof(wchar_t), 0);
	}
	else
	{
		// The terminator narrows to a zero byte like any other character.
		const std::string strBytes = Core::wideRangeToAnsi(psz, psz + nChars);

		SetSize(strBytes.size());
		Set(strBytes.data(), strBytes.size(), 0);
	}
}

void CBuffer::Read(Tarvix::IInputStream& rStream)
{
	uint32_t nSize = 0;

	rStream.Read(&nSize, sizeof(nSize));

	SetSize(nSize);

	if (nSize != 0)
		rStream.Read(m_pBuffer, nSize);
}

void CBuffer::Write(Tarvix::IOutputStream& rStream) const
{
	ASSERT(m_nSize <= UINT32_MAX);

	// The count has a fixed width, so 32-bit and 64-bit builds write the same layout; Read must
	// take the fields in this order.
	const uint32_t nSize = static_cast<uint32_t>(m_nSize);

	rStream.Write(&nSize, sizeof(nSize));

	if (nSize != 0)
		rStream.Write(m_pBuffer, nSize);
}

Tarvix::IInputStream& operator>>(Tarvix::IInputStream& rStream, CBuffer& oBuffer)
{
	oBuffer.Read(rStream);
	return rStream;
}

Tarvix::IOutputStream& operator<<(Tarvix::IOutputStream& rStream, const CBuffer& oBuffer)
{
	oBuffer.Write(rStream);
	return rStream;
}
