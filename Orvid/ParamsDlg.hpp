#pragma once
// The "Query Parameters" dialog: one label and one edit box per parameter name, built at run time
// from the resource's single row and pre-filled with the value given last time for each name.

#include <Tarvix/Button.hpp>
#include <Tarvix/Dialog.hpp>
#include <Tarvix/EditBox.hpp>
#include <Tarvix/Label.hpp>
#include <Tarvix/StrArray.hpp>
#include <vector>

class CParamsDlg : public CDialog
{
public:
	CParamsDlg();
	virtual ~CParamsDlg();

	// In: the parameter names (at least one). Out: one value per name, appended on OK; the array
	// must be empty before the dialog runs.
	const CStrArray* m_pastrParams;
	CStrArray*       m_pastrValues;

	CButton                 m_oOK;
	CButton                 m_oCancel;
	std::vector<CLabel*>    m_apLabels;
	std::vector<CEditBox*>  m_apEdits;

protected:
	virtual void OnInitDialog() override;
	virtual bool OnOk() override;

private:
	// Creates row i (i >= 1) below the first one, d = i x (height + 10) pixels down.
	void AddRow(size_t i, const CRect& rcLabel, const CRect& rcEdit);
	// The rectangle of a control in the dialog's client coordinates.
	CRect ChildRect(const CWnd& rControl) const;
};
