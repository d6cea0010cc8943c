#pragma once
// An owner-drawn push button that shows one command's image (the command table draws it). On a
// tool bar it is flat until the mouse is over it: at most one button, the hot one, is raised.

#include <Tarvix/Button.hpp>

class CCmdButton : public CButton
{
public:
	explicit CCmdButton(bool bOnToolbar = true);
	virtual ~CCmdButton();

	bool OnToolbar() const { return m_bOnToolbar; }
	// The button under the mouse, or null.
	static CCmdButton* HotButton() { return g_pHotButton; }

	// The image, shifted while pressed, and the border.
	virtual void OnDrawItem(UINT iID, UINT iAction, UINT iState, CDC& rDC, UINT iItem,
		const CRect& rcItem) override;

	// Hot tracking (mouse moves and timer 1), then the system button.
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
	// BS_OWNERDRAW added to the button style.
	virtual void GetCreateParams(WNDCREATE& rParams) override;

private:
	enum { TIMER_ID = 1, TIMER_INTERVAL = 100 };

	bool m_bOnToolbar;
	bool m_bTimerRunning;

	static CCmdButton* g_pHotButton;

	void OnHover();
	void OnHoverTimer();
};
