#pragma once
// A link: a label whose text is the visible part of an address. It is drawn blue and underlined,
// shows the hand cursor and opens protocol + text with the shell when clicked.

#include <Tarvix/Cursor.hpp>
#include <Tarvix/Font.hpp>
#include <Tarvix/Label.hpp>
#include <Tarvix/String.hpp>
#include <memory>

class CURLLabel : public CLabel
{
public:
	CURLLabel();
	virtual ~CURLLabel();

	// The scheme prefix put before the text (non-null), such as a web or mail scheme with its
	// separator.
	void SetProtocol(const tchar* pszProtocol);
	const CString& Protocol() const { return m_strProtocol; }
	// Protocol followed by the label's text.
	CString Address() const;

	// Opens Address() with the shell (failures are ignored).
	virtual void OnClick();

	// The underlined font, blue text on a transparent background.
	virtual HBRUSH OnReflectedCtlClr(UINT iCtlClrMsg, HDC hDC) override;
	// The hand cursor; a click calls OnClick().
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
	// A created link also notifies, so that the mouse reaches it.
	virtual void GetCreateParams(WNDCREATE& rParams) override;

private:
	CString                  m_strProtocol;
	std::unique_ptr<CCursor> m_pCursor;
	std::unique_ptr<CFont>   m_pFont;
};
