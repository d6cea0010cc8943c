#pragma once
// What the database tests share: a fixture that fails a test when any assertion fired during
// it (diagnostic builds report a failed precondition and carry on), and small table helpers.

#include <gtest/gtest.h>
#include <Core/Debug.hpp>
#include <Hadrix/MDB.hpp>
#include <Hadrix/Table.hpp>
#include <Hadrix/Row.hpp>
#include <Hadrix/Column.hpp>
#include <string>

namespace HadrixTest
{

inline int& AssertCount()
{
	static int s_nCount = 0;
	return s_nCount;
}

inline std::string& LastAssert()
{
	static std::string s_str;
	return s_str;
}

inline bool CountingHook(int nType, char* pszMessage, int* pnReturnValue)
{
	if (nType == Core::REPORT_ASSERT)
	{
		++AssertCount();
		LastAssert() = (pszMessage != nullptr) ? pszMessage : "";
	}

	*pnReturnValue = 0;
	return nType == Core::REPORT_ASSERT;
}

//! Fails the test if an assertion fired that the test did not expect.
class Test : public ::testing::Test
{
protected:
	void SetUp() override
	{
		AssertCount() = 0;
		m_pfnOld = Core::SetReportHook(&CountingHook);
	}

	void TearDown() override
	{
		Core::SetReportHook(m_pfnOld);
		EXPECT_EQ(m_nExpectedAsserts, AssertCount()) << "last assertion: " << LastAssert();
	}

	//! The test provokes a failed precondition on purpose.
	void ExpectAsserts(int n)		{ m_nExpectedAsserts = n; }

	int Asserts() const				{ return AssertCount(); }

	CMDB	m_oDB;

private:
	Core::ReportHook	m_pfnOld = nullptr;
	int					m_nExpectedAsserts = 0;
};

//! A timestamp record.
inline MDTIMESTAMP Stamp(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0,
						 int nSecond = 0, unsigned int nFraction = 0)
{
	MDTIMESTAMP oStamp;

	oStamp.year = static_cast<SQLSMALLINT>(nYear);
	oStamp.month = static_cast<SQLUSMALLINT>(nMonth);
	oStamp.day = static_cast<SQLUSMALLINT>(nDay);
	oStamp.hour = static_cast<SQLUSMALLINT>(nHour);
	oStamp.minute = static_cast<SQLUSMALLINT>(nMinute);
	oStamp.second = static_cast<SQLUSMALLINT>(nSecond);
	oStamp.fraction = nFraction;

	return oStamp;
}

inline std::wstring Str(const CString& str)
{
	return std::wstring(static_cast<const tchar*>(str));
}

} // namespace HadrixTest
