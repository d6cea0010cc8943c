#pragma once
// The status bar at the bottom of a frame: a main area on the left (the hint bar, or another
// window shown in its place), panels right-aligned in the order added, and an optional size grip
// in the right corner.

#include <Tarvix/CtrlWnd.hpp>
#include <Tarvix/HintBar.hpp>
#include <vector>

class CStatusBar : public CCtrlWnd
{
public:
	explicit CStatusBar(bool bSizeGrip);
	virtual ~CStatusBar();

	// Appends a created window (not owned) and lays the bar out again when it exists.
	void AddPanel(CWnd& rPanel);
	// Makes the window the one shown in the main area (the previous one is hidden).
	void ShowPanel(CWnd& rWnd);
	// Shows the hint bar with the text, or with a string resource.
	void Hint(const tchar* pszHint);
	void Hint(int iRscID);

	CHintBar& HintBar() { return m_oHintBar; }
	CWnd* ActivePanel() const { return m_pActivePanel; }
	bool SizeGrip() const { return m_bSizeGrip; }
	// The height of the text "Ly" in the default GUI font plus 6.
	static int DefaultHeight();

	virtual void GetClassParams(WNDCLASSW& rParams) override;
	virtual void GetCreateParams(WNDCREATE& rParams) override;
	// Creates the hint bar (child 100) as the main area.
	virtual void OnCreate(const CRect& rcClient) override;
	// The layout.
	virtual void OnResize(int iFlag, const CSize& rNewSize) override;
	// The size grip.
	virtual void OnPaint(CDC& rDC) override;
	// HTBOTTOMRIGHT over the grip.
	virtual void OnHitTest(const CPoint& ptCursor) override;
	// A drag that starts on the grip sizes the parent frame.
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
	enum { GRIP_SIZE = 12, GRIP_SPACE = 14, HINT_BAR_ID = 100 };

	bool               m_bSizeGrip;
	CWnd*              m_pActivePanel;
	std::vector<CWnd*> m_vPanels;
	CHintBar           m_oHintBar;

	// Whether the grip is shown: wanted, and the parent frame is not maximised.
	bool GripShown() const;
	void Layout();
};
