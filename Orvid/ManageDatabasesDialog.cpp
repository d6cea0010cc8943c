/*
 * Edits a list of saved connections shown in a list view. Item n of the view stands for element n
 * of m_rConfigs, and the handlers for adding, editing and deleting change both together to keep it
 * so. EditAppConnections() runs the dialog on copies and puts them in place of the application's
 * list only on OK.
 */
#include <Orvid/ManageDatabasesDialog.hpp>
#include <Orvid/CfgConDlg.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/Resource.h>
#include <Tarvix/ScreenDC.hpp>
#include <Core/Debug.hpp>

const CTRLMSG ManageDatabasesDialog::s_aCtlMsgs[] =
{
	CMD_CTRLMSG(IDC_MANAGE_ADD,    BN_CLICKED,      ManageDatabasesDialog::OnAdd),
	CMD_CTRLMSG(IDC_MANAGE_EDIT,   BN_CLICKED,      ManageDatabasesDialog::OnEdit),
	CMD_CTRLMSG(IDC_MANAGE_DELETE, BN_CLICKED,      ManageDatabasesDialog::OnDelete),
	NFY_CTRLMSG(IDC_MANAGE_LIST,   LVN_ITEMCHANGED, ManageDatabasesDialog::OnItemChanged),
	NFY_CTRLMSG(IDC_MANAGE_LIST,   NM_DBLCLK,       ManageDatabasesDialog::OnDoubleClick),
	END_CTRLMSG_TABLE
};

ManageDatabasesDialog::ManageDatabasesDialog(std::vector<Core::SharedPtr<CConConfig>>& rConfigs)
	: CDialog(IDD_MANAGE_DATABASES), m_rConfigs(rConfigs)
{
	const CTRL aControls[] =
	{
		{ IDC_MANAGE_LIST,   &m_view },
		{ IDC_MANAGE_ADD,    &m_oAdd },
		{ IDC_MANAGE_EDIT,   &m_oEdit },
		{ IDC_MANAGE_DELETE, &m_oDelete },
		{ 0,                 nullptr },
	};

	DefineCtrlTable(aControls);
	m_pCtlMsgTable = s_aCtlMsgs;
}

ManageDatabasesDialog::~ManageDatabasesDialog()
{
}

bool ManageDatabasesDialog::EditAppConnections(CWnd& rOwner)
{
	CConConfigs apWorking;

	// The records themselves are copied, not just the pointers: OnEdit() writes into the record,
	// so with shared ones a Cancel could not undo the edit.
	for (const Core::SharedPtr<CConConfig>& pConfig : App.m_apConConfigs)
		apWorking.push_back(Core::SharedPtr<CConConfig>(new CConConfig(*pConfig)));

	// The dialog keeps a reference to apWorking, which must therefore outlive it.
	ManageDatabasesDialog oDlg(apWorking);

	if (oDlg.RunModal(rOwner) != IDOK)
		return false;

	App.m_apConConfigs    = apWorking;
	// The old index may point at another connection, or past the end, in the new list.
	App.m_nLastConnection = Core::npos;

	return true;
}

CString ManageDatabasesDialog::SourceText(const CConConfig& rConfig)
{
	// The DSN wins when both are filled in.
	return rConfig.m_strDSN.Empty() ? rConfig.m_strDriver : rConfig.m_strDSN;
}

CString ManageDatabasesDialog::LocationText(const CConConfig& rConfig)
{
	CString strText;

	for (const CString* pPart : { &rConfig.m_strServer, &rConfig.m_strDatabase, &rConfig.m_strFile })
	{
		if (pPart->Empty())
			continue;

		// The space goes only between filled parts: server "srv1", no database and file "a.db"
		// give "srv1 a.db".
		if (!strText.Empty())
			strText += L" ";

		strText += *pPart;
	}

	return strText;
}

void ManageDatabasesDialog::OnInitDialog()
{
	m_view.SetFullRowSelect(true);
	m_view.InsertColumn(0, L"Name", CScreenDC::Scale(100));
	m_view.InsertColumn(1, L"DSN/Driver", CScreenDC::Scale(200));
	m_view.InsertColumn(2, L"Server/Database", CScreenDC::Scale(200));

	for (size_t i = 0; i < m_rConfigs.size(); ++i)
	{
		const int nItem = m_view.InsertItem(static_cast<int>(i), L"");

		ShowItem(nItem, *m_rConfigs[i]);
	}

	if (m_view.ItemCount() > 0)
		m_view.RestoreSel(0);

	UpdateButtons();
}

void ManageDatabasesDialog::ShowItem(int nItem, const CConConfig& rConfig)
{
	m_view.SetItemText(nItem, 0, rConfig.m_strName);
	m_view.SetItemText(nItem, 1, SourceText(rConfig));
	m_view.SetItemText(nItem, 2, LocationText(rConfig));
}

void ManageDatabasesDialog::UpdateButtons()
{
	const bool bSelection = m_view.IsSelection();

	m_oEdit.Enable(bSelection);
	m_oDelete.Enable(bSelection);
}

void ManageDatabasesDialog::OnAdd()
{
	CCfgConDlg oDlg;

	if (oDlg.RunModal(*this) != IDOK)
		return;

	m_rConfigs.push_back(Core::SharedPtr<CConConfig>(new CConConfig(oDlg.m_oConfig)));

	// Added at the end, like the record in m_rConfigs, so that the item number and the index still
	// agree.
	const int nItem = m_view.InsertItem(m_view.ItemCount(), L"");

	ShowItem(nItem, oDlg.m_oConfig);
	m_view.RestoreSel(nItem);
	UpdateButtons();
}

void ManageDatabasesDialog::OnEdit()
{
	const int nItem = m_view.Selection();

	ASSERT(nItem >= 0);

	if ( (nItem < 0) || (static_cast<size_t>(nItem) >= m_rConfigs.size()) )
		return;

	CCfgConDlg oDlg;

	// The editor works on a copy, so its Cancel leaves the record as it was.
	oDlg.m_oConfig = *m_rConfigs[nItem];

	if (oDlg.RunModal(*this) != IDOK)
		return;

	*m_rConfigs[nItem] = oDlg.m_oConfig;
	ShowItem(nItem, oDlg.m_oConfig);
}

void ManageDatabasesDialog::OnDelete()
{
	const int nItem = m_view.Selection();

	ASSERT(nItem >= 0);

	// Rejects a missing selection (-1) before the number is used as an index.
	if ( (nItem < 0) || (static_cast<size_t>(nItem) >= m_rConfigs.size()) )
		return;

	m_view.DeleteItem(nItem);
	m_rConfigs.erase(m_rConfigs.begin() + nItem);

	// The items after the deleted one have moved up: with item 1 of 0 to 2 deleted, the former
	// item 2 is now item 1 and gets selected.
	if (m_view.ItemCount() > 0)
		m_view.RestoreSel(nItem);
	else
		// Delete, about to be disabled, would keep the focus: the keys would reach no control.
		SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_oAdd.Handle()), TRUE);

	UpdateButtons();
}

// Runs when an item loses the selection as well as when one gains it, so Edit and Delete follow
// both.
LRESULT ManageDatabasesDialog::OnItemChanged(NMHDR& /*rMsgHdr*/)
{
	UpdateButtons();
	return 0;
}

LRESULT ManageDatabasesDialog::OnDoubleClick(NMHDR& rMsgHdr)
{
	// A double-click on an item, not on the empty space below the items.
	if ( (reinterpret_cast<const NMITEMACTIVATE&>(rMsgHdr).iItem >= 0) && m_view.IsSelection() )
		OnEdit();

	return 0;
}
