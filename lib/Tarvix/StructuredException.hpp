#pragma once
// A processor fault (a structured exception such as an integer division by zero or an access
// violation) raised again as a C++ exception; see SeTranslator.

#include <Core/Exception.hpp>

namespace Tarvix
{

class StructuredException : public Core::Exception
{
public:
	// "Structured Exception: <name>" for the known codes, else
	// "Unknown Structured Exception: 0x<code>".
	explicit StructuredException(unsigned int nCode);
	StructuredException(const StructuredException& oSource);

	unsigned int Code() const { return m_nCode; }

	// The Win32 name of a known code ("EXCEPTION_ACCESS_VIOLATION"), or null.
	static const tchar* CodeName(unsigned int nCode);

protected:
	unsigned int m_nCode;
};

} // namespace Tarvix
