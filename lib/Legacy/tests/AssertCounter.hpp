// Counts the assertion reports raised while it is alive, instead of letting them reach the user.
#pragma once

#include <Core/Debug.hpp>

class AssertCounter
{
public:
	AssertCounter()
		: m_pfnPrevious(Core::SetReportHook(&AssertCounter::Hook))
	{
		s_nAsserts = 0;
	}

	~AssertCounter()
	{
		Core::SetReportHook(m_pfnPrevious);
	}

	//! The number of assertion reports since construction or the last Reset().
	int Count() const		{ return s_nAsserts; }
	void Reset()			{ s_nAsserts = 0; }

	//! The count to expect for nFailed failed preconditions: release builds check none.
	static int Expected(int nFailed)
	{
#ifdef _DEBUG
		return nFailed;
#else
		(void)nFailed;
		return 0;
#endif
	}

private:
	static bool Hook(int nType, char* /*pszMessage*/, int* pnReturnValue)
	{
		if (nType != Core::REPORT_ASSERT)
			return false;

		++s_nAsserts;

		if (pnReturnValue != nullptr)
			*pnReturnValue = 0;		// Do not break into the debugger.

		return true;
	}

	Core::ReportHook	m_pfnPrevious;

	static inline int	s_nAsserts = 0;
};
