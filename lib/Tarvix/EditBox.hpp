#pragma once
// An edit control, with an optional filter of the characters typed into it, and optionally Ctrl+A
// selecting the whole text (the system's multi-line edit control leaves the key alone).
//
// The filter has one entry per character code 0-255. It is made on first use with every character
// refused except backspace; without one every character is accepted. Setting every entry keeps
// backspace allowed (only Filter(8, false) refuses it). Characters above 255 follow the last
// Filter(bAllow) call for all characters (refused until there is one).

#include <Tarvix/StdWnd.hpp>
#include <Tarvix/String.hpp>
#include <memory>

class CEditBox : public CStdWnd
{
public:
	CEditBox();
	virtual ~CEditBox();

	// Every character allowed or refused.
	void Filter(bool bAllow);
	// Each character of the text (non-null).
	void Filter(const tchar* pszFilter, bool bAllow);
	// One character.
	void Filter(tchar ch, bool bAllow);

	// True when a filter exists and refuses the character.
	virtual bool IsFiltered(tchar ch) const;

	// Whether Ctrl+A (without Alt: Ctrl+Alt is AltGr, which types characters on some keyboards)
	// selects the whole text; off until set.
	void SelectAllKey(bool bEnable);

	// Inserts the text at the end (no undo).
	void Append(const tchar* pszText);

	// The window text.
	CString Text() const;
	void Text(const tchar* pszText);

	// "EDIT", multi-line with a vertical scroll bar.
	virtual void GetCreateParams(WNDCREATE& rParams) override;
	// Refused characters are swallowed; Ctrl+A selects all when enabled.
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
	enum { FILTER_SIZE = 256, BACKSPACE = 8, CTRL_A_CHAR = 1 };

	std::unique_ptr<bool[]> m_pFilter;
	bool                    m_bAllowWide;
	bool                    m_bSelectAllKey;

	void CreateFilter();
	// True when the message is Ctrl+A or the character it makes, which then was handled.
	bool OnSelectAllKey(UINT uMsg, WPARAM wParam);
};
