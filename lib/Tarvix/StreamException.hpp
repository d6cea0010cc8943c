#pragma once
// The root of the stream, file and memory stream exceptions, with the error codes they share.

#include <Core/Exception.hpp>

class CStreamException : public Core::Exception
{
public:
	// Error codes shared by every store; each store words its own message for them.
	enum
	{
		FILE_NOT_FOUND   = 0,
		FOLDER_NOT_FOUND = 1,
		OPEN_FAILED      = 2,
		CREATE_FAILED    = 3,
		READ_FAILED      = 4,
		WRITE_FAILED     = 5,
		SEEK_FAILED      = 6,
		BAD_FORMAT       = 7,
		BAD_VERSION      = 8,
		READ_ONLY        = 10,
		MISSING_ON_OPEN  = 11,
	};

	explicit CStreamException(const tstring& strMessage);
	CStreamException(const CStreamException& oSrc);
	~CStreamException() override;

protected:
	// For derived classes that compose the message after construction.
	CStreamException();
};
