/*
 * Asks for one value per query parameter in a dialog whose rows are made at run time. The caller
 * sets the name and value arrays before running it; OnInitDialog() enlarges the dialog, adds the
 * rows beyond the first and fills them from App.m_mapParamValues, and OnOk() appends the texts in
 * row order. Row i, name i and value i belong together throughout, and the later substitution
 * relies on that.
 */
#include <Orvid/ParamsDlg.hpp>
#include <Orvid/OrvidApp.hpp>
#include <Orvid/Resource.h>
#include <Core/Debug.hpp>

CParamsDlg::CParamsDlg()
	: CDialog(IDD_PARAMETERS), m_pastrParams(nullptr), m_pastrValues(nullptr)
{
	// Row 0 has to exist before the control table is built, because the resource's own label and
	// edit box are bound to it.
	m_apLabels.push_back(new CLabel);
	m_apEdits.push_back(new CEditBox);

	const CTRL aControls[] =
	{
		{ IDOK,                  &m_oOK },
		{ IDCANCEL,              &m_oCancel },
		{ IDC_PARAM_LABEL_FIRST, m_apLabels[0] },
		{ IDC_PARAM_EDIT_FIRST,  m_apEdits[0] },
		{ 0,                     nullptr },
	};

	DefineCtrlTable(aControls);
}

// The vectors hold plain pointers, so the rows, the first included, are freed here.
CParamsDlg::~CParamsDlg()
{
	for (CLabel* pLabel : m_apLabels)
		delete pLabel;

	for (CEditBox* pEdit : m_apEdits)
		delete pEdit;
}

CRect CParamsDlg::ChildRect(const CWnd& rControl) const
{
	CRect rc = rControl.WindowRect();

	::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);

	return rc;
}

void CParamsDlg::OnInitDialog()
{
	ASSERT(m_pastrParams != nullptr);
	ASSERT(m_pastrValues != nullptr);
	ASSERT(m_pastrParams->Size() > 0);

	const size_t nParams = m_pastrParams->Size();
	const CRect  rcLabel  = ChildRect(*m_apLabels[0]);
	const CRect  rcEdit   = ChildRect(*m_apEdits[0]);
	const CRect  rcOK     = ChildRect(m_oOK);
	const CRect  rcCancel = ChildRect(m_oCancel);
	// Three names with a label 15 pixels high need (3 - 1) x (15 + 10) = 50 more pixels; a single
	// name needs none.
	const int    nGrowth  = static_cast<int>(nParams - 1) * (rcLabel.Height() + 10);

	CRect rcDialog = WindowRect();
	rcDialog.bottom += nGrowth;
	Move(rcDialog, false);
	Centre();

	m_oOK.Move(rcOK.left, rcOK.top + nGrowth, rcOK.Width(), rcOK.Height());
	m_oCancel.Move(rcCancel.left, rcCancel.top + nGrowth, rcCancel.Width(), rcCancel.Height());

	for (size_t i = 0; i < nParams; ++i)
	{
		if (i > 0)
			AddRow(i, rcLabel, rcEdit);

		const CString& strName = (*m_pastrParams)[i];

		m_apLabels[i]->Text(strName);
		// For a name not asked for before, operator[] adds an empty value to the map, so the box
		// starts empty.
		m_apEdits[i]->Text(App.m_mapParamValues[strName]);
	}

	// Going from the last row to the first leaves row 0 on top of the z-order, which the Tab key
	// follows: the rows come in order from the top, ahead of the buttons.
	for (size_t i = nParams; i-- > 0; )
	{
		::SetWindowPos(m_apLabels[i]->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
		::SetWindowPos(m_apEdits[i]->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
	}
}

void CParamsDlg::AddRow(size_t i, const CRect& rcLabel, const CRect& rcEdit)
{
	const int nID = static_cast<int>(i);
	const CLabel&   rFirstLabel = *m_apLabels[0];
	const CEditBox& rFirstEdit  = *m_apEdits[0];

	CRect rcNewLabel = rcLabel;
	CRect rcNewEdit  = rcEdit;

	::OffsetRect(&rcNewLabel, 0, nID * (rcLabel.Height() + 10));
	::OffsetRect(&rcNewEdit,  0, nID * (rcEdit.Height() + 10));

	CLabel*   pLabel = new CLabel;
	CEditBox* pEdit  = new CEditBox;

	m_apLabels.push_back(pLabel);
	m_apEdits.push_back(pEdit);

	pLabel->Create(*this, IDC_PARAM_LABEL_FIRST + nID, rcNewLabel, rFirstLabel.ExStyle(), rFirstLabel.Style());
	pEdit->Create(*this, IDC_PARAM_EDIT_FIRST + nID, rcNewEdit, rFirstEdit.ExStyle(), rFirstEdit.Style());

	// Only controls from the dialog's template are given its font by the system, so the new ones
	// are handed it here.
	const WPARAM hFont = static_cast<WPARAM>(SendMessage(WM_GETFONT));

	pLabel->SendMessage(WM_SETFONT, hFont, TRUE);
	pEdit->SendMessage(WM_SETFONT, hFont, TRUE);
}

bool CParamsDlg::OnOk()
{
	for (CEditBox* pEdit : m_apEdits)
		m_pastrValues->Add(pEdit->Text());

	return true;
}
