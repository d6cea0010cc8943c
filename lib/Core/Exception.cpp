/*
 * Keeps one wide message per exception, lent out directly by Message() or converted by what() on
 * demand. The derived classes add no state and pass their text to the base constructor, so
 * handlers tell them apart by type alone. Code that changes the message after a what() call must
 * also empty the narrow cache, or what() keeps returning the old text.
 */
#include <Core/Exception.hpp>
#include <Core/AnsiWide.hpp>
#include <Core/Debug.hpp>

namespace Core
{

Exception::Exception()
{
}

Exception::Exception(const tstring& strMessage)
	: m_strMessage(strMessage)
{
}

Exception::Exception(const Exception& oSource)
	: std::exception(oSource), m_strMessage(oSource.m_strMessage)
{
}

Exception& Exception::operator=(const Exception& oSource)
{
	if (this != &oSource)
	{
		m_strMessage = oSource.m_strMessage;
		m_strNarrow.clear();
	}

	return *this;
}

Exception::~Exception() noexcept
{
}

const char* Exception::what() const noexcept
{
#ifdef _DEBUG
	// The libraries' own handlers use Message(); only generic std::exception handlers come here.
	if (AssertFailed("Core::Exception::what() called; use Message()", __FILE__, __LINE__) == 1)
		DebugBreakNow();
#endif

	try
	{
		// An empty message leaves the cache empty, so it is converted again on each call and gives
		// "".
		if (m_strNarrow.empty())
			m_strNarrow = wideRangeToAnsi(m_strMessage.data(), m_strMessage.data() + m_strMessage.size());

		return m_strNarrow.c_str();
	}
	catch (...)
	{
		// A literal needs no allocation, so it can be returned even when memory has run out.
		return "(unknown)";
	}
}

const tchar* Exception::Message() const noexcept
{
	try
	{
		// The pointer refers to the member's own buffer, so it must not outlive this object.
		return m_strMessage.c_str();
	}
	catch (...)
	{
		return L"(unknown)";
	}
}

BadLogicException::BadLogicException(const tstring& strMessage)
	: Exception(strMessage)
{
}

BadLogicException::BadLogicException(const BadLogicException& oSource)
	: Exception(oSource)
{
}

ParseException::ParseException(const tstring& strMessage)
	: Exception(strMessage)
{
}

ParseException::ParseException(const ParseException& oSource)
	: Exception(oSource)
{
}

ConfigurationException::ConfigurationException(const tstring& strMessage)
	: Exception(strMessage)
{
}

ConfigurationException::ConfigurationException(const ConfigurationException& oSource)
	: Exception(oSource)
{
}

NullPtrException::NullPtrException()
	: Exception(L"A null pointer was dereferenced")
{
}

NullPtrException::NullPtrException(const NullPtrException& oSource)
	: Exception(oSource)
{
}

InvalidArgException::InvalidArgException(const tstring& strMessage)
	: Exception(strMessage)
{
}

InvalidArgException::InvalidArgException(const InvalidArgException& oSource)
	: Exception(oSource)
{
}

} // namespace Core
