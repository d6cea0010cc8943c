#pragma once
// The root of the exceptions that the libraries and programs raise, and its small derived classes.
// An exception carries one thing: a wide message meant for the user.

#include <Core/Types.hpp>
#include <exception>
#include <string>

namespace Core
{

class Exception : public std::exception
{
public:
	explicit Exception(const tstring& strMessage);
	// Copies the message only; the copy converts its own narrow text on its first what().
	Exception(const Exception& oSource);
	Exception& operator=(const Exception& oSource);
	virtual ~Exception() noexcept;

	// The message as narrow text (characters above 255 become '?'), converted once and cached.
	// Handlers of this library use Message(); a diagnostic build reports every call as an assertion.
	// Never throws: "(unknown)" if the conversion fails.
	virtual const char* what() const noexcept;

	// The wide message. Never throws: "(unknown)" if it cannot be obtained.
	virtual const tchar* Message() const noexcept;

protected:
	// Empty message; for derived classes that compose their message after construction.
	Exception();

	tstring m_strMessage;

private:
	mutable std::string m_strNarrow;
};

// A programming error detected at run time.
class BadLogicException : public Exception
{
public:
	explicit BadLogicException(const tstring& strMessage);
	BadLogicException(const BadLogicException& oSource);
};

// Text that cannot be converted to the requested value.
class ParseException : public Exception
{
public:
	explicit ParseException(const tstring& strMessage);
	ParseException(const ParseException& oSource);
};

// Application settings that cannot be used.
class ConfigurationException : public Exception
{
public:
	explicit ConfigurationException(const tstring& strMessage);
	ConfigurationException(const ConfigurationException& oSource);
};

// Dereferencing an empty shared pointer. The message is always "A null pointer was dereferenced".
class NullPtrException : public Exception
{
public:
	NullPtrException();
	NullPtrException(const NullPtrException& oSource);
};

// An argument outside the values an operation accepts.
class InvalidArgException : public Exception
{
public:
	explicit InvalidArgException(const tstring& strMessage);
	InvalidArgException(const InvalidArgException& oSource);
};

} // namespace Core
