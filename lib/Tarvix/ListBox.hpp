#pragma once
// A list box; a change of selection by the user calls OnSelChange().

#include <Tarvix/StdWnd.hpp>
#include <Tarvix/String.hpp>

class CListBox : public CStdWnd
{
public:
	CListBox();
	virtual ~CListBox();

	// Adds an item (in order, for a sorted list); returns its index.
	int Add(const tchar* pszText);
	// The text of an existing item.
	CString ItemText(int iItem) const;
	int Count() const;

	// The selected item, or -1 (LB_ERR) for none.
	int  CurSel() const;
	void CurSel(int iItem);
	// Selects iItem (item 0 for -1), but never beyond the last item; nothing for an empty list.
	void RestoreSel(int iItem);
	// Removes every item.
	void Reset();

	// LBN_SELCHANGE calls OnSelChange().
	virtual void OnReflectedCtlMsg(UINT iCode) override;
	using CStdWnd::OnReflectedCtlMsg;

	virtual void OnSelChange();

	// "LISTBOX": notifying, sorted, with strings, no integral height, vertical scroll bar.
	virtual void GetCreateParams(WNDCREATE& rParams) override;
};
