#pragma once
// A frame window whose whole client area is one dialog (a main dialog). A fixed-size frame has a
// dialog border and follows the dialog's size; a resizable one makes the dialog follow it.

#include <Tarvix/FrameWnd.hpp>

class CDialog;

class CDlgFrame : public CFrameWnd
{
public:
	CDlgFrame(int iIconID, CDialog& rDialog, bool bFixedSize = false);
	virtual ~CDlgFrame();

	CDialog& Dialog() const { return m_rDialog; }
	bool IsFixedSize() const { return m_bFixedSize; }

protected:
	CDialog& m_rDialog;
	bool     m_bFixedSize;

	virtual void GetCreateParams(WNDCREATE& rParams) override;
	// Sizes the frame around the dialog (when the dialog's window exists): a derived frame
	// creates the dialog first, then calls this.
	virtual void OnCreate(const CRect& rcClient) override;
	virtual void OnResize(int iFlag, const CSize& rNewSize) override;
	virtual void OnFocus() override;
	virtual void OnDestroy() override;
};
