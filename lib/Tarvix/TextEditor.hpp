#pragma once
// A text control of our own for editing SQL: any size of text opens at once and stays quick to edit,
// SQL in colour, undo and redo back to the last text set, line numbers, and every character drawn
// as one. It answers the edit control's messages (WM_GETTEXT, WM_SETTEXT, EM_GETSEL, EM_SETSEL,
// EM_REPLACESEL, EM_GETMODIFY, EM_LINEFROMCHAR, EM_LINEINDEX, EM_UNDO, ...) and sends EN_CHANGE to
// its parent as an edit control does, so whatever reads an edit box reads it too.
//
// Only the lines on view are laid out and drawn. The SQL state at the start of each line is kept;
// an edit lexes again from its line only until a line starts in the state it had before, and what
// is not known yet is lexed in idle time (lines not reached yet are drawn in one colour meanwhile).
// Positions are in UTF-16 units, as an edit control's are.

#include <Tarvix/CtrlWnd.hpp>
#include <Tarvix/SqlLexer.hpp>
#include <Tarvix/String.hpp>
#include <Tarvix/TextBuffer.hpp>
#include <Tarvix/UndoList.hpp>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CTextEditor : public CCtrlWnd
{
public:
	// The window class, for dialog templates: register it before such a dialog is made.
	static const tchar* const CLASS_NAME;
	static bool RegisterWindowClass();

	CTextEditor();
	virtual ~CTextEditor();

	// The whole text; setting it starts a new undo history and counts as saved.
	CString Text() const;
	void Text(const tchar* pszText);
	// The same, taking over a block whose first nLength characters are the text (see CTextBuffer).
	void TakeText(std::vector<wchar_t>&& vText, size_t nLength);
	// The same with single-byte characters (U+0000 to U+00FF), kept as bytes: half the memory.
	void TakeBytes(std::vector<unsigned char>&& vBytes, size_t nLength);
	size_t Length() const { return m_oText.Length(); }
	// The characters without a copy, valid until the next edit.
	const CTextPieces& Pieces() const { return m_oText.Pieces(); }

	// The selection, anchor and caret in characters.
	size_t SelStart() const;
	size_t SelEnd() const;
	void Select(size_t nAnchor, size_t nCaret);
	void SelectAll();

	// Replaces the selection as one step of the undo history.
	void ReplaceSelection(const wchar_t* pszText, size_t nLength);

	bool Undo();
	bool Redo();
	bool CanUndo() const { return m_oUndo.CanUndo(); }
	bool CanRedo() const { return m_oUndo.CanRedo(); }

	// Whether the text differs from the one last marked saved (or set).
	bool IsModified() const;
	// Marks the text as it is now saved (false) or as changed whatever the history says (true).
	void SetModified(bool bModified);

	// Puts the selection on the clipboard. Its characters are written there only when a program
	// asks for them (or when the editor goes), from a snapshot that edits made since leave alone.
	void Copy();
	void Cut();
	void Paste();
	void DeleteSelection();

	// SQL in colour; on until set.
	void Colouring(bool bEnable);
	bool Colouring() const { return m_bColouring; }
	// The line-number margin; on until set.
	void LineNumbers(bool bEnable);
	bool LineNumbers() const { return m_bLineNumbers; }

	size_t LineCount() const { return m_oText.LineCount(); }
	size_t CaretLine() const { return m_oText.LineFromPos(m_nCaret); }
	// Puts the caret at the start of the line (from 0; past the last line means the last line).
	void GoToLine(size_t nLine);
	size_t TopLine() const { return m_nTopLine; }

	// The colour of each kind of token (CSqlLexer::TokenKind) as it would be drawn now.
	COLORREF TokenColour(int nKind) const;

	virtual void GetClassParams(WNDCLASSW& rParams) override;
	virtual void GetCreateParams(WNDCREATE& rParams) override;
	virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
	enum { IDLE_LEX_TIMER = 1, TAB_COLUMNS = 8 };

	CTextBuffer m_oText;
	CUndoList   m_oUndo;
	CSqlLexer   m_oLexer;

	size_t m_nAnchor;
	size_t m_nCaret;
	int    m_nWantedX;        // the x the caret keeps on Up and Down, -1 for none
	size_t m_nTopLine;
	int    m_nScrollX;
	bool   m_bForcedModified;

	HFONT  m_hFont;
	HFONT  m_hSymbolFont;     // characters beyond the BMP (emoji), owned; null until needed
	HDC    m_hMeasureDC;      // the font selected, for widths outside painting
	HGDIOBJ m_hOldMeasureFont;
	int    m_nLineHeight;
	int    m_nAscent;
	int    m_nCharWidth;

	bool   m_bColouring;
	bool   m_bLineNumbers;
	bool   m_bFocus;
	bool   m_bDragging;
	bool   m_bIdleTimer;

	std::vector<CSqlLexer::State> m_vStates;    // the state at the start of each line
	size_t                        m_nStatesKnown; // lines from 0 whose state is right

	std::unordered_map<std::wstring, int> m_mapWidths;   // clusters other than ASCII

	CTextPieces m_oClipText;      // what the clipboard was promised, while the editor owns it

	// What a scroll bar was last set to.
	struct ScrollRange
	{
		int  m_nMax;
		UINT m_nPage;
		int  m_nPos;

		static ScrollRange None() { const ScrollRange oNone = { -1, 0, -1 }; return oNone; }
	};

	ScrollRange m_oVertShown;
	ScrollRange m_oHorzShown;

	// Layout.
	void MeasureFont();
	int  ClusterWidth(const wchar_t* p, size_t nLength);
	// A base with combining marks takes its base's cell and is drawn as one glyph: composed into
	// one character where Unicode has it, else each mark placed on the base by the glyphs' ink
	// (GDI draws marks side by side, and Uniscribe under Wine drops them from the fixed font).
	// Other clusters of more than one character go through Uniscribe: GDI draws characters beyond
	// the BMP as boxes under Wine even from a font that has them (Uniscribe with a font of symbols
	// selected draws those). Width, or 0 when Uniscribe fails.
	int  ShapedWidth(HDC hDC, const wchar_t* p, size_t nLength);
	void DrawShaped(HDC hDC, int x, int y, const RECT& rc, const wchar_t* p, size_t nLength);
	HFONT ShapingFont(const wchar_t* p, size_t nLength);
	HFONT SymbolFont();
	void DrawWithMarks(HDC hDC, int x, int y, const RECT& rc, const wchar_t* p, size_t nLength);
	static bool HasSurrogate(const wchar_t* p, size_t nLength);
	// Width of the cluster at i of the line and where the next starts; x is where it starts (tabs).
	int  Advance(const wchar_t* p, size_t n, size_t i, int x, size_t& nNext);
	int  MarginWidth() const;
	int  TextLeft() const;
	int  VisibleLines() const;
	// The x of a position in its line, from the text's left edge.
	int  XOfPos(size_t nPos);
	// The position nearest to x in a line.
	size_t PosAtX(size_t nLine, int x);
	size_t PosFromPoint(const CPoint& pt);

	// Painting.
	void Paint(HDC hDC, const RECT& rcPaint);
	void PaintLine(HDC hDC, size_t nLine, int y, int nWidth, const CSqlLexer::State* pState);
	std::vector<CSqlLexer::State> GuessedStates(size_t nFrom, size_t nEnd);
	void PaintMargin(HDC hDC, size_t nLine, int y);
	COLORREF KindColour(CSqlLexer::TokenKind eKind, bool bHighContrast, bool bDark) const;

	// Colouring states.
	bool EnsureStates(size_t nLine, size_t nBudget);
	void LexIdle();
	void StartIdleLexing();
	void OnLinesChanged(size_t nLine, size_t nOldLines, size_t nNewLines);

	// Editing.
	void ReplaceRange(size_t nFrom, size_t nTo, const wchar_t* pszText, size_t nLength, CUndoList::Merge eMerge);
	void RawInsert(size_t nPos, const wchar_t* pszText, size_t nLength);
	void RawRemove(size_t nPos, size_t nLength);
	void SetAllText(const wchar_t* pszText, size_t nLength);
	// After the store got a new text: the history, states and view start again.
	void AfterNewText();
	void TypeChar(wchar_t ch);
	void DeleteBack(bool bWord);
	void DeleteForward(bool bWord);
	void NotifyParent(UINT nCode);
	void AfterEdit();
	const wchar_t* LineBreak() const;

	// Moving.
	size_t NextCluster(size_t nPos);
	size_t PrevCluster(size_t nPos);
	size_t NextWord(size_t nPos);
	size_t PrevWord(size_t nPos);
	void   WordAt(size_t nPos, size_t& nStart, size_t& nEnd);
	void   MoveCaret(size_t nPos, bool bExtend, bool bKeepX = false);
	void   MoveLines(int nLines, bool bExtend);

	// View.
	void EnsureCaretVisible();
	void ScrollTo(size_t nTopLine, int nScrollX);
	void UpdateScrollBars();
	void ShowScrollRange(int nBar, const ScrollRange& rRange, ScrollRange& rShown, UINT nFlags);
	void UpdateCaret();
	void OnVScroll(int nCode);
	void OnHScroll(int nCode);

	// Messages.
	bool HandleKey(WPARAM nKey);
	void HandleChar(WPARAM ch);
	void OnMouseDown(const CPoint& pt, bool bShift);
	void OnMouseMoveMsg(const CPoint& pt);
	void OnDoubleClick(const CPoint& pt);
	void OnWheel(int nDelta);
	void ShowContextMenu(CPoint ptScreen);
	void OnImeStart();
	void OnSetFont(HFONT hFont, bool bRedraw);
	void RenderClipboard(bool bLeaving);
	LRESULT OnEditMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);

	static bool IsKeyDown(int nKey) { return ::GetKeyState(nKey) < 0; }
	static int  CharClass(wchar_t ch);
};
