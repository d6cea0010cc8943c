#pragma once
// The query tool itself, opened by a program benchmark and connected to the bench table's
// database of a driver as a saved connection, the way a user opens it.

#include "BenchSupport.hpp"
#include <Orvid/OrvidApp.hpp>
#include <string>

namespace Bench
{

// Opens the program (its settings under the publisher given) and connects it to the database of
// the driver's bench table of that many rows; false when either fails.
inline bool OpenProgramConnected(const Driver& rDriver, int nRows, const wchar_t* pszPublisher, int iCmdShow)
{
	App.m_Module.SetHandle(GetModuleHandleW(nullptr));
	App.m_strPublisher = pszPublisher;
	App.m_iCmdShow = iCmdShow;

	if (!App.Open())
		return false;

	CConConfig oConfig;
	oConfig.m_strName = L"Bench";

	if (rDriver.m_bPostgres || rDriver.m_bMariaDB)
	{
		oConfig.m_strDSN    = rDriver.m_bPostgres ? L"OrvidTestPG" : L"OrvidTestMariaDB";
		oConfig.m_eSecurity = CConConfig::SECURITY_LOGIN;
	}
	else
	{
		oConfig.m_strDriver   = L"SQLite3";
		oConfig.m_strDatabase = (Env("ORVID_TEST_TMP_UNIX") + L"/bench-" + std::to_wstring(nRows) + L".db").c_str();
	}

	App.m_apConConfigs.push_back(Core::SharedPtr<CConConfig>(new CConConfig(oConfig)));
	App.m_AppCmds.OpenConnection(0, L"orvid_test",
		Env(rDriver.m_bMariaDB ? "ORVID_TEST_MARIADB_PASSWORD" : "ORVID_TEST_PG_PASSWORD").c_str());

	return App.m_oConnection.IsOpen();
}

} // namespace Bench
