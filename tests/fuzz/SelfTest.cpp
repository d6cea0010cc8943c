// The fuzz programs check their own detectors: a read one past the end of a guarded block, a read
// of a freed large block and an allocation without bound must each be caught, and guarded blocks
// must end exactly at their guard page, aligned for their size. Two more checks end the process
// as a failing input does: an input that hangs, and an over-read inside a system library (wcslen
// of a string without terminator); their tests look for the report.
#include "FuzzRunner.hpp"
#include "GuardHeap.hpp"
#include "Sentinel.hpp"
#include <Tarvix/SeTranslator.hpp>
#include <Tarvix/StructuredException.hpp>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <new>
#include <string>

namespace Fuzz
{

namespace
{

const uintptr_t PAGE = 4096;

// Reads the byte; the volatile keeps the read.
__attribute__((noinline)) int ReadByte(const void* p)
{
	return *static_cast<const volatile unsigned char*>(p);
}

bool Faults(const void* p)
{
	try
	{
		ReadByte(p);
	}
	catch (const Tarvix::StructuredException& e)
	{
		return e.Code() == EXCEPTION_ACCESS_VIOLATION;
	}

	return false;
}

bool Report(const char* pszWhat, bool bPassed)
{
	printf("self-test: %s: %s\n", pszWhat, bPassed ? "ok" : "FAILED");

	return bPassed;
}

// Ends the process from the sentinel, as a hanging or faulting input does.
int EndLikeAFailingInput(const std::string& strMode)
{
	static const Bytes s_vInput = { 's', 'e', 'l', 'f' };

	Sentinel::Start(std::wstring(), 1000);
	Sentinel::Begin("self-test", s_vInput);

	if (strMode == "hang")
	{
		for (;;)
			Sleep(100);
	}

	GuardScope oGuard;
	wchar_t* psz = new wchar_t[3];

	wmemset(psz, L'x', 3);
	printf("%u\n", static_cast<unsigned>(wcslen(psz)));

	return 0;
}

} // namespace

int RunSelfTest(const std::string& strMode)
{
	if (!strMode.empty())
		return EndLikeAFailingInput(strMode);

	Tarvix::SeTranslator oTranslator;
	bool bPassed = true;

	{
		GuardScope oGuard;
		std::wstring str(100, L'x');
		const wchar_t* psz = str.c_str();

		bPassed &= Report("a read just past a string's terminator", Faults(psz + 101) && !Faults(psz + 100));

		char* pBytes = new char[13];

		bPassed &= Report("a read one past a 13-byte block", Faults(pBytes + 13) && !Faults(pBytes + 12));
		delete[] pBytes;

		double* pDoubles = new double[3];
		const uintptr_t nAddress = reinterpret_cast<uintptr_t>(pDoubles);

		bPassed &= Report("a 24-byte block at its guard page, aligned to 8",
			((nAddress % 8) == 0) && (((nAddress + 24) % PAGE) == 0));
		delete[] pDoubles;

		char* pLarge = new char[100000];

		// The freed block's address as a number the compiler cannot follow back to the block: the read
		// of it is the point of the check.
		const volatile uintptr_t nFreed = reinterpret_cast<uintptr_t>(pLarge);

		pLarge[0] = 1;
		delete[] pLarge;
		bPassed &= Report("a read of a freed 100000-byte block", Faults(reinterpret_cast<const void*>(nFreed)));

		bool bRefused = false;

		try
		{
			char* pHuge = new char[GUARD_MAX_BLOCK + 1];
			delete[] pHuge;
		}
		catch (const std::bad_alloc&)
		{
			bRefused = (oGuard.RefusedBytes() == GUARD_MAX_BLOCK + 1);
		}

		bPassed &= Report("a block beyond the limit", bRefused);
	}

	printf("self-test: %s\n", bPassed ? "every detector works" : "FAILED");

	return bPassed ? 0 : 1;
}

} // namespace Fuzz
