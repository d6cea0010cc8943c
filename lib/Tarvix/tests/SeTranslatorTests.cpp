/*
 * Checks that processor faults surface as C++ exceptions while a SeTranslator is in scope, and
 * that such an exception names its code. Small functions fault on purpose, and each holds a guard
 * whose destructor raises a shared counter, which shows whether the stack was really unwound. A
 * test that counts must reset the counter before it faults. The remaining tests cover nested
 * translators and the choice of codes that are translated.
 */
#include <Tarvix/SeTranslator.hpp>
#include <Tarvix/StructuredException.hpp>
#include <gtest/gtest.h>

using Tarvix::SeTranslator;
using Tarvix::StructuredException;

namespace
{

int s_nDestroyed = 0;

// Unwinding runs the destructor just as a normal return does, so the count equals the number of
// guarded frames left.
struct CountsDestruction
{
	~CountsDestruction() { ++s_nDestroyed; }
};

// Kept out of line so that the fault occurs in a frame of its own below the caller's.
__attribute__((noinline)) int DivideBy(int nDivisor)
{
	CountsDestruction oGuard;
	// Volatile keeps the compiler from working out the division in advance.
	volatile int nDividend = 10;

	return nDividend / nDivisor;
}

// The volatile target forces the read to happen even though the caller discards the result.
__attribute__((noinline)) int ReadThrough(const volatile int* pValue)
{
	CountsDestruction oGuard;

	return *pValue;
}

__attribute__((noinline)) int CallDivide(int nDivisor)
{
	CountsDestruction oGuard;

	return DivideBy(nDivisor) + 1;
}

} // namespace

TEST(StructuredExceptionTest, MessagesNameTheKnownCodesAndShowOthersInHex)
{
	struct Case { unsigned int nCode; const wchar_t* pszMessage; };
	const Case aCases[] =
	{
		{ EXCEPTION_INT_DIVIDE_BY_ZERO,   L"Structured Exception: EXCEPTION_INT_DIVIDE_BY_ZERO" },
		{ EXCEPTION_ACCESS_VIOLATION,     L"Structured Exception: EXCEPTION_ACCESS_VIOLATION" },
		{ EXCEPTION_FLT_DIVIDE_BY_ZERO,   L"Structured Exception: EXCEPTION_FLT_DIVIDE_BY_ZERO" },
		{ EXCEPTION_STACK_OVERFLOW,       L"Structured Exception: EXCEPTION_STACK_OVERFLOW" },
		{ EXCEPTION_INVALID_HANDLE,       L"Structured Exception: EXCEPTION_INVALID_HANDLE" },
		{ EXCEPTION_GUARD_PAGE,           L"Structured Exception: EXCEPTION_GUARD_PAGE" },
		{ 0xE06D7363u,                    L"Unknown Structured Exception: 0xE06D7363" },
		{ 0x0000ABCDu,                    L"Unknown Structured Exception: 0x0000ABCD" },
	};

	for (const Case& oCase : aCases)
	{
		StructuredException e(oCase.nCode);

		EXPECT_STREQ(oCase.pszMessage, e.Message());
		EXPECT_EQ(oCase.nCode, e.Code());
	}
}

TEST(StructuredExceptionTest, EveryOneOfTheTwentyTwoCodesHasItsWin32Name)
{
	const unsigned int aCodes[] =
	{
		EXCEPTION_ACCESS_VIOLATION, EXCEPTION_DATATYPE_MISALIGNMENT, EXCEPTION_BREAKPOINT,
		EXCEPTION_SINGLE_STEP, EXCEPTION_ARRAY_BOUNDS_EXCEEDED, EXCEPTION_FLT_DENORMAL_OPERAND,
		EXCEPTION_FLT_DIVIDE_BY_ZERO, EXCEPTION_FLT_INEXACT_RESULT, EXCEPTION_FLT_INVALID_OPERATION,
		EXCEPTION_FLT_OVERFLOW, EXCEPTION_FLT_STACK_CHECK, EXCEPTION_FLT_UNDERFLOW,
		EXCEPTION_INT_DIVIDE_BY_ZERO, EXCEPTION_INT_OVERFLOW, EXCEPTION_PRIV_INSTRUCTION,
		EXCEPTION_IN_PAGE_ERROR, EXCEPTION_ILLEGAL_INSTRUCTION, EXCEPTION_NONCONTINUABLE_EXCEPTION,
		EXCEPTION_STACK_OVERFLOW, EXCEPTION_INVALID_DISPOSITION, EXCEPTION_GUARD_PAGE,
		EXCEPTION_INVALID_HANDLE,
	};

	for (unsigned int nCode : aCodes)
	{
		const wchar_t* pszName = StructuredException::CodeName(nCode);

		// This has to be an ASSERT, since the comparison after it would read through a null name.
		ASSERT_NE(nullptr, pszName) << std::hex << nCode;
		// Compares just the 10 characters of the prefix, not the whole name.
		EXPECT_EQ(0, wcsncmp(pszName, L"EXCEPTION_", 10)) << pszName;
	}
}

TEST(SeTranslatorTest, IntegerDivisionByZeroUnwindsAsStructuredException)
{
	SeTranslator oTranslator;

	// Repeated, because a fault redirected with a broken stack would fail on a later round.
	for (int i = 0; i < 50; ++i)
	{
		// Without the reset the count would grow by 2 each round and match only in the first.
		s_nDestroyed = 0;

		try
		{
			CallDivide(0);
			FAIL() << "no exception";
		}
		catch (const StructuredException& e)
		{
			EXPECT_EQ(static_cast<unsigned int>(EXCEPTION_INT_DIVIDE_BY_ZERO), e.Code());
			EXPECT_STREQ(L"Structured Exception: EXCEPTION_INT_DIVIDE_BY_ZERO", e.Message());
		}

		EXPECT_EQ(2, s_nDestroyed);  // both frames unwound
	}

	// 10 / 2 + 1 = 6: ordinary calls still work after fifty faults, with the translator installed.
	EXPECT_EQ(6, CallDivide(2));
}

TEST(SeTranslatorTest, NullPointerReadIsAnAccessViolation)
{
	SeTranslator oTranslator;
	s_nDestroyed = 0;

	try
	{
		ReadThrough(nullptr);
		FAIL() << "no exception";
	}
	catch (const Core::Exception& e)
	{
		// Catching the root type shows that general handlers also receive translated faults.
		EXPECT_STREQ(L"Structured Exception: EXCEPTION_ACCESS_VIOLATION", e.Message());
	}

	// Only ReadThrough holds a guard on this path, hence 1 and not 2.
	EXPECT_EQ(1, s_nDestroyed);
}

TEST(SeTranslatorTest, ScopedTranslatorRestoresThePreviousOne)
{
	// Expects a thread without a translator, so one left installed by an earlier test would fail
	// here.
	EXPECT_EQ(nullptr, SeTranslator::Current());

	{
		SeTranslator oOuter;
		EXPECT_EQ(&SeTranslator::Translate, SeTranslator::Current());

		{
			SeTranslator oInner;
			EXPECT_EQ(&SeTranslator::Translate, SeTranslator::Current());
		}

		// Both objects install the same function, so this tells a restored translator from a
		// cleared one.
		EXPECT_EQ(&SeTranslator::Translate, SeTranslator::Current());
	}

	EXPECT_EQ(nullptr, SeTranslator::Current());
}

TEST(SeTranslatorTest, OnlyProcessorFaultsAreTranslated)
{
	EXPECT_TRUE(SeTranslator::IsTranslatable(EXCEPTION_INT_DIVIDE_BY_ZERO));
	EXPECT_TRUE(SeTranslator::IsTranslatable(EXCEPTION_ACCESS_VIOLATION));
	// This code has a name in StructuredException, yet it is not translated: being named and being
	// translatable are separate matters.
	EXPECT_FALSE(SeTranslator::IsTranslatable(EXCEPTION_STACK_OVERFLOW));
	EXPECT_FALSE(SeTranslator::IsTranslatable(EXCEPTION_BREAKPOINT));
	EXPECT_FALSE(SeTranslator::IsTranslatable(0xE0000001u));
}
