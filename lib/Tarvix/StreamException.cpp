/*
 * Passes the message to Core::Exception; the class adds no state of its own.
 */
#include <Tarvix/StreamException.hpp>

CStreamException::CStreamException()
{
}

CStreamException::CStreamException(const tstring& strMessage)
	: Core::Exception(strMessage)
{
}

CStreamException::CStreamException(const CStreamException& oSrc)
	: Core::Exception(oSrc)
{
}

CStreamException::~CStreamException()
{
}
