/*
 * Turns a Win32 exception code into a C++ exception whose text is settled at construction. The
 * public constructor hands the code to FormatMessageFor(), which asks CodeName() for an entry of
 * the static table and falls back to the hexadecimal value. The number is kept beside the text, so
 * a handler can still test it.
 */
#include <Tarvix/StructuredException.hpp>
#include <Core/StringUtils.hpp>
#include <windows.h>

namespace Tarvix
{

namespace
{

struct CodeNameEntry
{
	DWORD        m_nCode;
	const tchar* m_pszName;
};

// The # operator takes the argument before macro expansion, so one token yields both the numeric
// code and its own spelling.
#define CODE_NAME(code) { code, L ## #code }

const CodeNameEntry s_aCodeNames[] =
{
	CODE_NAME(EXCEPTION_ACCESS_VIOLATION),
	CODE_NAME(EXCEPTION_DATATYPE_MISALIGNMENT),
	CODE_NAME(EXCEPTION_BREAKPOINT),
	CODE_NAME(EXCEPTION_SINGLE_STEP),
	CODE_NAME(EXCEPTION_ARRAY_BOUNDS_EXCEEDED),
	CODE_NAME(EXCEPTION_FLT_DENORMAL_OPERAND),
	CODE_NAME(EXCEPTION_FLT_DIVIDE_BY_ZERO),
	CODE_NAME(EXCEPTION_FLT_INEXACT_RESULT),
	CODE_NAME(EXCEPTION_FLT_INVALID_OPERATION),
	CODE_NAME(EXCEPTION_FLT_OVERFLOW),
	CODE_NAME(EXCEPTION_FLT_STACK_CHECK),
	CODE_NAME(EXCEPTION_FLT_UNDERFLOW),
	CODE_NAME(EXCEPTION_INT_DIVIDE_BY_ZERO),
	CODE_NAME(EXCEPTION_INT_OVERFLOW),
	CODE_NAME(EXCEPTION_PRIV_INSTRUCTION),
	CODE_NAME(EXCEPTION_IN_PAGE_ERROR),
	CODE_NAME(EXCEPTION_ILLEGAL_INSTRUCTION),
	CODE_NAME(EXCEPTION_NONCONTINUABLE_EXCEPTION),
	CODE_NAME(EXCEPTION_STACK_OVERFLOW),
	CODE_NAME(EXCEPTION_INVALID_DISPOSITION),
	CODE_NAME(EXCEPTION_GUARD_PAGE),
	CODE_NAME(EXCEPTION_INVALID_HANDLE),
};

#undef CODE_NAME

tstring FormatMessageFor(unsigned int nCode)
{
	const tchar* pszName = StructuredException::CodeName(nCode);

	if (pszName != nullptr)
		return Core::Fmt(L"Structured Exception: %s", pszName);

	// Eight digits, zero-padded: code 0x1234 ends the text with 0x00001234.
	return Core::Fmt(L"Unknown Structured Exception: 0x%08X", nCode);
}

} // namespace

StructuredException::StructuredException(unsigned int nCode)
	: Core::Exception(FormatMessageFor(nCode)), m_nCode(nCode)
{
}

StructuredException::StructuredException(const StructuredException& oSource)
	: Core::Exception(oSource), m_nCode(oSource.m_nCode)
{
}

const tchar* StructuredException::CodeName(unsigned int nCode)
{
	for (const CodeNameEntry& oEntry : s_aCodeNames)
	{
		if (oEntry.m_nCode == nCode)
			return oEntry.m_pszName;
	}

	return nullptr;
}

} // namespace Tarvix
