#pragma once
// A combo box.

#include <Tarvix/StdWnd.hpp>
#include <Tarvix/String.hpp>

class CComboBox : public CStdWnd
{
public:
	CComboBox();
	virtual ~CComboBox();

	// Appends (or inserts in order, for a sorted box) an item; returns its index.
	int Add(const tchar* pszText);
	// The text of an existing item.
	CString ItemText(int iItem) const;
	// The text of the edit field (or of the selected item of a drop-down list).
	CString Text() const;

	int  Count() const;
	// The selected item, or -1 (CB_ERR) for none.
	int  CurSel() const;
	void CurSel(int iItem);
	// The first item whose whole text equals pszText without regard to case, after iStart
	// (-1: from the start); -1 when there is none.
	int  FindExact(const tchar* pszText, int iStart = -1) const;
	// Removes every item.
	void Reset();

	// "COMBOBOX".
	virtual void GetCreateParams(WNDCREATE& rParams) override;
};
