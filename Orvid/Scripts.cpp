/*
 * Defines the three-column table of script files and adds its rows.
 */
#include <Orvid/Scripts.hpp>
#include <Hadrix/Column.hpp>
#include <Hadrix/Row.hpp>
#include <memory>

CScripts::CScripts(CMDB& oDB)
	: CTable(oDB, L"Scripts", 0)
{
	AddColumn(L"ID",   MDCT_INT,    0,        CColumn::UNIQUE);
	AddColumn(L"Path", MDCT_FXDSTR, MAX_PATH, 0);
	AddColumn(L"Name", MDCT_FXDSTR, MAX_PATH, 0);
}

CScripts::~CScripts()
{
}

void CScripts::Add(int nID, const tchar* pszPath, const tchar* pszName)
{
	std::unique_ptr<CRow> pRow(CreateRow());

	(*pRow)[ID].SetInt(nID);
	(*pRow)[PATH].SetString(pszPath);
	(*pRow)[NAME].SetString(pszName);

	// The pointer lets go of the row only after InsertRow returns, so an exception still deletes
	// it.
	InsertRow(*pRow, true);
	pRow.release();
}
