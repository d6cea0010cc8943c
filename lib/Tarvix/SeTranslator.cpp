#include <Tarvix/SeTranslator.hpp>
#include <Tarvix/StructuredException.hpp>
#include <Core/Debug.hpp>
#include <exception>

namespace Tarvix
{

namespace
{

// Per-thread state: the translator and a copy of the last fault, which the thrower hands on.
struct ThreadState
{
	SeTranslator::Translator m_pfnTranslator;
	EXCEPTION_RECORD         m_oRecord;
	CONTEXT                  m_oContext;
	EXCEPTION_POINTERS       m_oPointers;
};

thread_local ThreadState t_oState = {};

PVOID s_hHandler = nullptr;

// The image this code is linked into (the program: every library is linked statically), found
// when the handler is installed.
const BYTE* s_pImageStart = nullptr;
const BYTE* s_pImageEnd   = nullptr;

void FindOwnImage()
{
	HMODULE hModule = NULL;

	if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
	                      | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
	                        reinterpret_cast<LPCWSTR>(&FindOwnImage), &hModule))
		return;

	const BYTE* pBase = reinterpret_cast<const BYTE*>(hModule);
	const IMAGE_DOS_HEADER* pDosHeader = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
	const IMAGE_NT_HEADERS* pHeaders =
		reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + pDosHeader->e_lfanew);

	s_pImageStart = pBase;
	s_pImageEnd   = pBase + pHeaders->OptionalHeader.SizeOfImage;
}

bool IsInOwnImage(const void* pAddress)
{
	const BYTE* pByte = static_cast<const BYTE*>(pAddress);

	return (pByte >= s_pImageStart) && (pByte < s_pImageEnd);
}

#if defined(_M_X64) || defined(__x86_64__)
// Entered in place of the faulting instruction, as if the faulting function had called it: the
// stack holds only the fake return address. It takes no argument (the code is in the thread's
// copy of the record), so it writes nothing to the home space a caller would own, which here is the
// faulting function's own stack; and it aligns its own frame, since a function without a frame of
// its own may fault with the stack pointer at its return address.
[[noreturn]] __attribute__((noinline, used, force_align_arg_pointer)) void RaiseTranslated()
{
	ThreadState& rState = t_oState;

	rState.m_pfnTranslator(rState.m_oRecord.ExceptionCode, &rState.m_oPointers);

	// A translator must throw.
	std::terminate();
}

// Pushes the fake return address (just past the start of the faulting instruction, so the unwinder
// finds the faulting function's frame) and continues in the thrower.
void EnterThrower(CONTEXT* pContext, DWORD /*nCode*/)
{
	pContext->Rsp -= sizeof(DWORD64);
	*reinterpret_cast<DWORD64*>(pContext->Rsp) = pContext->Rip + 1;
	pContext->Rip = reinterpret_cast<DWORD64>(&RaiseTranslated);
}
#else
// Entered in place of the faulting instruction with the code in a register (regparm): the stack
// holds only the fake return address, so the unwinder sees a call from the faulting function.
[[noreturn]] __attribute__((noinline, regparm(1), used)) void RaiseTranslated(DWORD nCode)
{
	ThreadState& rState = t_oState;

	rState.m_pfnTranslator(nCode, &rState.m_oPointers);

	// A translator must throw.
	std::terminate();
}

// Pushes the fake return address (just past the start of the faulting instruction, so the unwinder
// finds the faulting function's frame) and continues in the thrower.
void EnterThrower(CONTEXT* pContext, DWORD nCode)
{
	pContext->Esp -= sizeof(DWORD);
	*reinterpret_cast<DWORD*>(pContext->Esp) = pContext->Eip + 1;
	pContext->Eip = reinterpret_cast<DWORD>(&RaiseTranslated);
	pContext->Eax = nCode;
}
#endif

LONG CALLBACK FaultHandler(EXCEPTION_POINTERS* pInfo)
{
	ThreadState& rState = t_oState;
	const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;

	if ( (rState.m_pfnTranslator == nullptr)
	  || (!SeTranslator::IsTranslatable(pRecord->ExceptionCode))
	  || ((pRecord->ExceptionFlags & EXCEPTION_NONCONTINUABLE) != 0)
	  || (!IsInOwnImage(pRecord->ExceptionAddress)) )
		return EXCEPTION_CONTINUE_SEARCH;

	CONTEXT* pContext = pInfo->ContextRecord;

	rState.m_oRecord   = *pRecord;
	rState.m_oContext  = *pContext;
	rState.m_oRecord.ExceptionRecord = nullptr;
	rState.m_oPointers.ExceptionRecord = &rState.m_oRecord;
	rState.m_oPointers.ContextRecord   = &rState.m_oContext;

	EnterThrower(pContext, pRecord->ExceptionCode);

	return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace

SeTranslator::SeTranslator()
	: m_pfnPrevious(SetTranslator(&SeTranslator::Translate))
{
}

SeTranslator::~SeTranslator()
{
	Translator pfnReplaced = SetTranslator(m_pfnPrevious);

	ASSERT(pfnReplaced == &SeTranslator::Translate);
	DEBUG_USE_ONLY(pfnReplaced);
}

void SeTranslator::Translate(unsigned int nCode, EXCEPTION_POINTERS* /*pInfo*/)
{
	throw StructuredException(nCode);
}

SeTranslator::Translator SeTranslator::SetTranslator(Translator pfnTranslator)
{
	ThreadState& rState = t_oState;
	Translator pfnPrevious = rState.m_pfnTranslator;

	if ( (pfnTranslator != nullptr) && (s_hHandler == nullptr) )
	{
		if (s_pImageStart == nullptr)
			FindOwnImage();

		PVOID hHandler = AddVectoredExceptionHandler(1, &FaultHandler);

		if (InterlockedCompareExchangePointer(&s_hHandler, hHandler, nullptr) != nullptr)
			RemoveVectoredExceptionHandler(hHandler);
	}

	rState.m_pfnTranslator = pfnTranslator;

	return pfnPrevious;
}

SeTranslator::Translator SeTranslator::Current()
{
	return t_oState.m_pfnTranslator;
}

bool SeTranslator::IsTranslatable(unsigned int nCode)
{
	switch (nCode)
	{
		case EXCEPTION_ACCESS_VIOLATION:
		case EXCEPTION_DATATYPE_MISALIGNMENT:
		case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
		case EXCEPTION_FLT_DENORMAL_OPERAND:
		case EXCEPTION_FLT_DIVIDE_BY_ZERO:
		case EXCEPTION_FLT_INEXACT_RESULT:
		case EXCEPTION_FLT_INVALID_OPERATION:
		case EXCEPTION_FLT_OVERFLOW:
		case EXCEPTION_FLT_STACK_CHECK:
		case EXCEPTION_FLT_UNDERFLOW:
		case EXCEPTION_INT_DIVIDE_BY_ZERO:
		case EXCEPTION_INT_OVERFLOW:
		case EXCEPTION_PRIV_INSTRUCTION:
		case EXCEPTION_IN_PAGE_ERROR:
		case EXCEPTION_ILLEGAL_INSTRUCTION:
			return true;

		// Breakpoints and single steps belong to debuggers; a stack overflow leaves no room to
		// throw; the others are not faults of an instruction.
		default:
			return false;
	}
}

} // namespace Tarvix
