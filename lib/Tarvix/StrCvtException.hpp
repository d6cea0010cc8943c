#pragma once
// The exception raised by the CStrCvt parse functions.

#include <Core/Exception.hpp>

class CStrCvtException : public Core::Exception
{
public:
	enum ErrCode
	{
		E_INVALID_FORMAT = 10,	// "Invalid format"
		E_OUT_OF_RANGE   = 11,	// "Number out of range"
	};

	explicit CStrCvtException(int nError);
	CStrCvtException(const CStrCvtException& oSource);

	int Error() const { return m_nError; }

	int m_nError;
};
