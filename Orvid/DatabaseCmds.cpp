// The Database menu: connecting, disconnecting, the saved connections and the recent ones.
#include <Orvid/AppCmds.hpp>
#include <Orvid/ConnectDlg.hpp>
#include <Orvid/ManageDatabasesDialog.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/Resource.h>
#include <Hadrix/SQLException.hpp>
#include <Tarvix/BusyCursor.hpp>
#include <Core/Debug.hpp>
#include <windows.h>

namespace
{

// Overwrites a secret's characters before its memory goes back to the heap.
void Wipe(CString& strSecret)
{
	// The whole capacity is cleared, not just the current length, so the remains of a longer
	// earlier text go too. Unlike a plain memset, SecureZeroMemory is not optimised away.
	if (strSecret.Capacity() > 0)
		::SecureZeroMemory(strSecret.Buffer(), strSecret.Capacity() * sizeof(tchar));

	strSecret = L"";
}

// The first saved connection of the name (case counts), or Core::npos.
size_t FindConnection(const CString& strName)
{
	for (size_t i = 0; i < App.m_apConConfigs.size(); ++i)
		if (App.m_apConConfigs[i]->m_strName == strName)
			return i;

	return Core::npos;
}

} // namespace

void CAppCmds::OnConnect()
{
	CConnectDlg oDlg;

	oDlg.m_nConnection = App.m_nLastConnection;

	if (oDlg.RunModal(App.m_AppWnd) == IDOK)
		OpenConnection(oDlg.m_nConnection, oDlg.m_strLogin, oDlg.m_strPassword);

	// Comes last, as OpenConnection() still reads the password.
	Wipe(oDlg.m_strPassword);
}

// Closes the current connection before opening the new one, so a failed open leaves the
// application disconnected. The current record, the last connection and the recent list change
// only after a successful open.
void CAppCmds::OpenConnection(size_t nIndex, const tchar* pszLogin, const tchar* pszPassword)
{
	ASSERT(nIndex < App.m_apConConfigs.size());

	CBusyCursor oBusy;

	Disconnect();

	// Shared ownership keeps this record alive as the current one even when Manage Databases later
	// replaces the list.
	Core::SharedPtr<CConConfig> pConfig = App.m_apConConfigs[nIndex];
	CString strConnection = pConfig->ConnectionString(pszLogin, pszPassword);

	try
	{
		App.m_oConnection.Open(strConnection);
	}
	catch (const CSQLException& e)
	{
		// The string can hold the typed password, so it is wiped on failure as well as on success.
		Wipe(strConnection);
		App.AlertMsg(L"%s", e.m_strError.c_str());
		return;
	}

	Wipe(strConnection);

	App.m_pCurrConConfig  = pConfig;
	App.m_nLastConnection = nIndex;

	App.m_oMRUList.Add(pConfig->m_strName);

	if (App.m_AppWnd.Menu() != nullptr)
		App.m_oMRUList.UpdateMenu(*App.m_AppWnd.Menu(), ID_DB_MRU_FIRST);

	UpdateScriptsMenu();
	UpdateUI();
	App.m_AppWnd.UpdateTitle();
}

void CAppCmds::OnDisconnect()
{
	Disconnect();
}

// Also works with nothing open: the current record is still dropped and the menus and title are
// refreshed.
void CAppCmds::Disconnect()
{
	if (App.m_oConnection.IsOpen())
		App.m_oConnection.Close();

	App.m_pCurrConConfig.reset();

	UpdateScriptsMenu();
	UpdateUI();
	App.m_AppWnd.UpdateTitle();
}

void CAppCmds::OnManage()
{
	ManageConnections();
}

bool CAppCmds::ManageConnections()
{
	return ManageDatabasesDialog::EditAppConnections(App.m_AppWnd);
}

void CAppCmds::OnRecentConnection(UINT iCmdID)
{
	// The command ID_DB_MRU_FIRST + 2 gives item 2. An ID below the first would wrap round to a
	// huge number, which the size check refuses.
	const size_t nItem = iCmdID - ID_DB_MRU_FIRST;

	if (nItem >= App.m_oMRUList.Size())
		return;

	const CString strName = App.m_oMRUList.Item(nItem);
	size_t nIndex = FindConnection(strName);

	if (nIndex == Core::npos)
	{
		App.AlertMsg(L"The connection is invalid.");
		return;
	}

	// Only a login connection needs the dialog; the others open at once with empty credentials.
	if (App.m_apConConfigs[nIndex]->m_eSecurity != CConConfig::SECURITY_LOGIN)
	{
		OpenConnection(nIndex, L"", L"");
		return;
	}

	CConnectDlg oDlg;

	oDlg.m_nConnection = nIndex;

	if (oDlg.RunModal(App.m_AppWnd) == IDOK)
	{
		// Manage Databases, run from the dialog, may have replaced the list meanwhile.
		nIndex = FindConnection(strName);

		if (nIndex == Core::npos)
			App.AlertMsg(L"The connection is invalid.");
		else
			OpenConnection(nIndex, oDlg.m_strLogin, oDlg.m_strPassword);
	}

	Wipe(oDlg.m_strPassword);
}
