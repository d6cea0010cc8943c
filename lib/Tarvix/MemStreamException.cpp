/*
 * Chooses the exception's message from the stream error code before the base class is constructed.
 */
#include <Tarvix/MemStreamException.hpp>

#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>

namespace
{

// A free function, because the constructor calls it in its initialiser list, before the exception
// object is complete.
tstring MemStreamMessage(int nError)
{
	switch (nError)
	{
		case CStreamException::OPEN_FAILED:   return L"An error occured opening a memory stream";
		case CStreamException::CREATE_FAILED: return L"An error occured creating a memory stream";
		case CStreamException::READ_FAILED:   return L"An error occured reading from a memory stream";
		case CStreamException::WRITE_FAILED:  return L"An error occured writing to a memory stream";
		case CStreamException::SEEK_FAILED:   return L"An error occured seeking to a memory stream position";
		default:
			// Any other code is a programming error.
			ASSERT(false);
			// If execution continues past the assertion, the number stays visible: code 99 gives
			// "An unknown memory stream error (99) occured".
			return Core::Fmt(L"An unknown memory stream error (%d) occured", nError);
	}
}

} // namespace

CMemStreamException::CMemStreamException(int nError)
	: CStreamException(MemStreamMessage(nError))
{
}

CMemStreamException::CMemStreamException(const CMemStreamException& oSrc)
	: CStreamException(oSrc)
{
}

CMemStreamException::~CMemStreamException()
{
}
