#pragma once
// The "Options" dialog: the results grid's column width limits, null text and grid lines, and
// whether the query editor colours the SQL and shows line numbers, and whether the statement history
// is kept.

#include <Tarvix/CheckBox.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/EditBox.hpp>
#include <Tarvix/String.hpp>

class CQueryPrefsDlg : public CDialog
{
public:
	CQueryPrefsDlg();
	virtual ~CQueryPrefsDlg();

	unsigned m_nMinColWidth;
	unsigned m_nMaxColWidth;
	CString  m_strNullValue;
	bool     m_bGridlines;
	bool     m_bEditorColours;
	bool     m_bEditorLineNumbers;
	bool     m_bKeepHistory;

protected:
	virtual void OnInitDialog() override;
	virtual bool OnOk() override;

private:
	CEditBox  m_ebMinWidth;
	CEditBox  m_ebMaxWidth;
	CEditBox  m_ebNullValue;
	CCheckBox m_ckGridlines;
	CCheckBox m_ckKeepHistory;
	CCheckBox m_ckEditorColours;
	CCheckBox m_ckEditorLineNumbers;

	// The box's number (an empty box is 0); false for text that is not a number.
	static bool ReadWidth(const CEditBox& rBox, unsigned& nWidth);
	static bool InRange(unsigned nWidth) { return (nWidth >= 1) && (nWidth <= 255); }
};
