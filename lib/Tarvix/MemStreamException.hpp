#pragma once
// A memory stream (or clipboard stream) operation failed.

#include <Tarvix/StreamException.hpp>

class CMemStreamException : public CStreamException
{
public:
	// nError is one of the CStreamException codes OPEN_FAILED to SEEK_FAILED.
	explicit CMemStreamException(int nError);
	CMemStreamException(const CMemStreamException& oSrc);
	~CMemStreamException() override;
};
