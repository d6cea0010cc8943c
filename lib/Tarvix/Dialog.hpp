#pragma once
// A dialog from a template of the program's resources, run modally or created modeless. Control
// objects are attached to the template's controls from a control table; a gravity table keeps
// controls in place when the dialog is resized, and a resizable top-level dialog with gravities
// draws and hit-tests a size grip. OK and Cancel of a modal dialog ask OnOk() / OnCancel() first.

#include <Tarvix/MsgWnd.hpp>
#include <vector>

class CCtrlWnd;

class CDialog : public CMsgWnd
{
public:
	// One entry of a control table; a table ends with id 0.
	struct CTRL
	{
		int       m_iID;
		CCtrlWnd* m_pCtrlWnd;
	};

	// Gravity of a control edge: it keeps its distance from the dialog's left/top side or from its
	// right/bottom side.
	enum
	{
		LEFT_EDGE   = 0,
		RIGHT_EDGE  = 1,
		TOP_EDGE    = 0,
		BOTTOM_EDGE = 1,
	};

	// One entry of a gravity table (a table gives id and the four edges and ends with id 0; the
	// window and start rectangle are found when the dialog starts).
	struct GRAVITY
	{
		int   m_iID;
		HWND  m_hWnd;
		int   m_iLeft;
		int   m_iTop;
		int   m_iRight;
		int   m_iBottom;
		CRect m_rcStart;
	};

	explicit CDialog(int iRscID);
	virtual ~CDialog();

	// Runs the dialog modally over the parent (a window, or g_oDesktop); returns the value given
	// to EndDialog.
	int RunModal(CWnd& rParent);
	// Creates the dialog modeless; true when its window exists.
	bool Create(CWnd& rParent);

	virtual void OnInitDialog();
	virtual bool OnOk();
	virtual bool OnCancel();
	// Ends a modal run; a programming error for a modeless dialog.
	virtual void EndDialog(int iResult);

	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
	// Not handled: the system's dialog processing runs.
	virtual LRESULT DefaultWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

	// The dialog procedure of every dialog.
	static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

	int   RscID() const { return m_iRscID; }
	bool  IsModal() const { return m_bModal; }
	bool  IsChild() const { return m_bIsChild; }
	CWnd* Parent() const { return m_pParent; }
	const CSize& StartSize() const { return m_StartSize; }
	const CRect& GripRect() const { return m_rcGrip; }

protected:
	int                  m_iRscID;
	bool                 m_bModal;
	std::vector<CTRL>    m_vControls;
	std::vector<GRAVITY> m_vGravities;
	CSize                m_StartSize;
	CWnd*                m_pParent;
	bool                 m_bIsChild;
	CRect                m_rcGrip;

	// Copy the tables (once each, non-null) from a derived constructor.
	void DefineCtrlTable(const CTRL* pCtrlTable);
	void DefineGravityTable(const GRAVITY* pGravTable);

	// OnInitDialog().
	virtual void OnCreate(const CRect& rcClient) override;
	// The size grip.
	virtual void OnPaint(CDC& rDC) override;
	// The gravity layout.
	virtual void OnResize(int iFlag, const CSize& rNewSize) override;
	// HTBOTTOMRIGHT over the grip.
	virtual void OnHitTest(const CPoint& ptCursor) override;

private:
	void InitDialog(HWND hWnd);
	void AttachControls();
	void InitGravities();
};
