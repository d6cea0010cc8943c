/*
 * Implements a multi-line edit window with SQL colouring, line numbers and undo, which answers the
 * standard edit-control messages. WindowProc hands messages to handlers; ReplaceRange, Undo and
 * Redo change the text through RawInsert and RawRemove, which keep m_vStates (one lexer start
 * state per line) in step with the buffer. AfterEdit then brings scroll bars, caret, window and
 * parent up to date. Anchor and caret are character positions, while the view is a top line and a
 * horizontal pixel offset. Painting lexes within a budget and leaves the rest to a timer.
 */
#include <Tarvix/TextEditor.hpp>
#include <Tarvix/Clipboard.hpp>
#include <Tarvix/Module.hpp>
#include <Tarvix/TextClusters.hpp>
#include <Core/Debug.hpp>
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <imm.h>
#include <usp10.h>
#include <windowsx.h>

namespace
{

// Characters lexed at most while painting, and after an edit, before the rest waits for idle time.
// A paint lexes little more than a screen's lines on the way (a jump far into a huge text paints at
// once, its lines coloured from a guess until idle lexing gets there and paints them again). Idle
// lexing goes in steps for a few milliseconds at a time, so a key pressed meanwhile waits no
// longer than that.
const size_t PAINT_LEX_BUDGET = 32 * 1024;
// Of a line on view that idle lexing has not reached, the characters lexed to guess the next one's
// start state; past them the guess starts afresh.
const size_t GUESS_LEX_LINE = 8 * 1024;
// When an edit changes the states of more text than this, OnLinesChanged gives up and lowers
// m_nStatesKnown, so the lines below count as not lexed.
const size_t EDIT_LEX_BUDGET  = 256 * 1024;
const size_t IDLE_LEX_STEP    = 32 * 1024;

// Characters past a place that a cluster reaching it could take.
const size_t CLUSTER_LOOKAHEAD = 64;
const double IDLE_LEX_SECONDS = 0.006;

// Has no fixed starting point: only the difference of two calls means anything.
double Seconds()
{
	LARGE_INTEGER nCount = {};
	LARGE_INTEGER nFrequency = {};
	::QueryPerformanceCounter(&nCount);
	::QueryPerformanceFrequency(&nFrequency);
	return static_cast<double>(nCount.QuadPart) / static_cast<double>(nFrequency.QuadPart);
}

// Numbered from 1 because TrackPopupMenu returns 0 when the menu is closed without a choice.
enum MenuCommand { MENU_UNDO = 1, MENU_REDO, MENU_CUT, MENU_COPY, MENU_PASTE, MENU_DELETE, MENU_SELECT_ALL };

// The rich edit control's redo messages, answered as well.
const UINT EM_REDO_MSG    = WM_USER + 84;
const UINT EM_CANREDO_MSG = WM_USER + 85;

bool IsHighContrast()
{
	HIGHCONTRASTW oContrast = {};
	oContrast.cbSize = sizeof(oContrast);

	return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(oContrast), &oContrast, 0)
		&& ((oContrast.dwFlags & HCF_HIGHCONTRASTON) != 0);
}

// Weighted brightness. The weights add up to 1000, so the sum runs from 0 to 255000 and the limit
// is about half: white gives 255000 (light), pure blue 255 * 114 = 29070 (dark).
bool IsDark(COLORREF crColour)
{
	return (GetRValue(crColour) * 299 + GetGValue(crColour) * 587 + GetBValue(crColour) * 114) < 128000;
}

size_t CountLineFeeds(const wchar_t* pszText, size_t nLength)
{
	return static_cast<size_t>(std::count(pszText, pszText + nLength, L'\n'));
}

// A device context and bitmap of the lines to paint, drawn into and then copied to the window at once.
class CLineBitmap
{
public:
	// The bitmap is made to match the target, not the new memory context: that one starts with a
	// monochrome bitmap, and a bitmap made to match it would have no colours.
	CLineBitmap(HDC hTarget, int nWidth, int nHeight)
		: m_hDC(::CreateCompatibleDC(hTarget)), m_hBitmap(::CreateCompatibleBitmap(hTarget, nWidth, nHeight))
	{
		// Kept for the destructor, which must select it back before the bitmap can be deleted.
		m_hOld = ::SelectObject(m_hDC, m_hBitmap);
	}

	~CLineBitmap()
	{
		::SelectObject(m_hDC, m_hOld);
		::DeleteObject(m_hBitmap);
		::DeleteDC(m_hDC);
	}

	// A copy would delete the same handles a second time.
	CLineBitmap(const CLineBitmap&) = delete;
	CLineBitmap& operator=(const CLineBitmap&) = delete;

	HDC DC() const { return m_hDC; }

private:
	HDC     m_hDC;
	HBITMAP m_hBitmap;
	HGDIOBJ m_hOld;
};

// Fills by drawing a text of no characters with an opaque background, so no brush is needed. The
// context keeps crColour as its background colour afterwards.
void FillSolid(HDC hDC, const RECT& rc, COLORREF crColour)
{
	::SetBkColor(hDC, crColour);
	::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc, L"", 0, nullptr);
}

} // namespace

const tchar* const CTextEditor::CLASS_NAME = L"TarvixTextEditor";

// Builds an editor without a window just to have GetClassParams fill in the class. The constructor
// allows this, since it measures its font in a memory context.
bool CTextEditor::RegisterWindowClass()
{
	CTextEditor oEditor;
	WNDCLASSW   oClass = {};

	oEditor.GetClassParams(oClass);

	return oEditor.CCtrlWnd::RegisterClass(oClass);
}

// The members start out as for an empty text: one line, whose start state is known.
CTextEditor::CTextEditor()
	: m_nAnchor(0), m_nCaret(0), m_nWantedX(-1), m_nTopLine(0), m_nScrollX(0), m_bForcedModified(false),
	  m_hFont(static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT))), m_hSymbolFont(NULL),
	  m_hMeasureDC(::CreateCompatibleDC(NULL)),
	  m_hOldMeasureFont(NULL), m_nLineHeight(16), m_nAscent(12), m_nCharWidth(8), m_bColouring(true),
	  m_bLineNumbers(true), m_bFocus(false), m_bDragging(false), m_bIdleTimer(false),
	  m_vStates(1, CSqlLexer::START), m_nStatesKnown(1),
	  m_oVertShown(ScrollRange::None()), m_oHorzShown(ScrollRange::None())
{
	// MeasureFont measures whatever font is selected in m_hMeasureDC, so the selection comes
	// first.
	m_hOldMeasureFont = ::SelectObject(m_hMeasureDC, m_hFont);
	MeasureFont();
}

// The first font goes back before the context is deleted. m_hFont is left alone, being a stock
// font or one handed in through WM_SETFONT; the symbol font was made here and is deleted here.
CTextEditor::~CTextEditor()
{
	::SelectObject(m_hMeasureDC, m_hOldMeasureFont);
	::DeleteDC(m_hMeasureDC);

	if (m_hSymbolFont != NULL)
		::DeleteObject(m_hSymbolFont);
}

void CTextEditor::GetClassParams(WNDCLASSW& rParams)
{
	CCtrlWnd::GetClassParams(rParams);

	// Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a double click would not
	// select a word.
	rParams.style         = CS_DBLCLKS;
	rParams.hCursor       = ::LoadCursorW(NULL, IDC_IBEAM);
	rParams.lpszClassName = CLASS_NAME;
}

void CTextEditor::GetCreateParams(WNDCREATE& rParams)
{
	CCtrlWnd::GetCreateParams(rParams);

	rParams.pszClassName = CLASS_NAME;
	rParams.dwStyle     |= WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
	rParams.dwExStyle   |= WS_EX_CLIENTEDGE;
}

// --- Text and selection -----------------------------------------------------------------------

CString CTextEditor::Text() const
{
	// Straight into the string: a large text is copied once.
	CString      strText;
	const size_t nLength = m_oText.Length();

	if (nLength == 0)
		return strText;

	// One more than the text, for the terminator written below.
	strText.BufferSize(nLength + 1);
	m_oText.CopyText(0, nLength, strText.Buffer());
	strText.Buffer()[nLength] = L'\0';

	return strText;
}

void CTextEditor::TakeText(std::vector<wchar_t>&& vText, size_t nLength)
{
	m_oText.TakeText(std::move(vText), nLength);
	AfterNewText();
}

void CTextEditor::TakeBytes(std::vector<unsigned char>&& vBytes, size_t nLength)
{
	m_oText.TakeBytes(std::move(vBytes), nLength);
	AfterNewText();
}

void CTextEditor::Text(const tchar* pszText)
{
	ASSERT(pszText != nullptr);

	SetAllText(pszText, std::wcslen(pszText));
}

size_t CTextEditor::SelStart() const
{
	return std::min(m_nAnchor, m_nCaret);
}

size_t CTextEditor::SelEnd() const
{
	return std::max(m_nAnchor, m_nCaret);
}

// The anchor may lie after the caret; SelStart and SelEnd put the two in order. The anchor is
// clamped here and the caret in MoveCaret, which also scrolls it into view.
void CTextEditor::Select(size_t nAnchor, size_t nCaret)
{
	m_nAnchor = std::min(nAnchor, m_oText.Length());
	MoveCaret(nCaret, true);
}

void CTextEditor::SelectAll()
{
	m_nAnchor = 0;
	MoveCaret(m_oText.Length(), true);
}

// The undo list can tell when undoing has led back to the saved text. The forced flag holds what
// it cannot tell: a state set from outside, or kept when the history is emptied.
bool CTextEditor::IsModified() const
{
	return m_bForcedModified || !m_oUndo.IsAtSaved();
}

// Clearing the flag makes the present text the saved one. Setting it does not touch the undo list,
// so undoing back to the saved place still reports a modified text.
void CTextEditor::SetModified(bool bModified)
{
	if (!bModified)
		m_oUndo.MarkSaved();

	m_bForcedModified = bModified;
}

void CTextEditor::Colouring(bool bEnable)
{
	m_bColouring = bEnable;

	if (m_hWnd != NULL)
		Invalidate(false);
}

void CTextEditor::LineNumbers(bool bEnable)
{
	m_bLineNumbers = bEnable;

	if (m_hWnd != NULL)
	{
		UpdateScrollBars();
		Invalidate(false);
		UpdateCaret();
	}
}

void CTextEditor::GoToLine(size_t nLine)
{
	nLine = std::min(nLine, m_oText.LineCount() - 1);

	const size_t nVisible = static_cast<size_t>(VisibleLines());

	// A line out of view comes up a third of the way down, with the lines before it for context.
	if ( (m_hWnd != NULL) && ((nLine < m_nTopLine) || (nLine >= m_nTopLine + nVisible)) )
		ScrollTo((nLine > nVisible / 3) ? nLine - nVisible / 3 : 0, m_nScrollX);

	Select(m_oText.LineStart(nLine), m_oText.LineStart(nLine));
}

// --- Editing ----------------------------------------------------------------------------------

void CTextEditor::SetAllText(const wchar_t* pszText, size_t nLength)
{
	m_oText.SetText(pszText, nLength);
	AfterNewText();
}

// Common end of every whole-text replacement. The history goes, since its positions belong to the
// old text, and of the new lines only the first has a known start state.
void CTextEditor::AfterNewText()
{
	m_oUndo.Clear();
	m_bForcedModified = false;

	m_vStates.assign(m_oText.LineCount(), CSqlLexer::START);
	m_nStatesKnown = 1;

	// Reset before the window calls below, which measure from the caret and the top line: the old
	// values could lie past the end of the new text.
	m_nAnchor  = 0;
	m_nCaret   = 0;
	m_nWantedX = -1;
	m_nTopLine = 0;
	m_nScrollX = 0;

	if (m_hWnd != NULL)
	{
		UpdateScrollBars();
		Invalidate(false);
		UpdateCaret();
		NotifyParent(EN_CHANGE);
	}
}

// Changes the text and the line states only. Undo recording, caret and repainting are left to the
// caller, so that Undo and Redo can use it without recording anything.
void CTextEditor::RawInsert(size_t nPos, const wchar_t* pszText, size_t nLength)
{
	const size_t nLine = m_oText.LineFromPos(nPos);

	m_oText.Insert(nPos, pszText, nLength);
	OnLinesChanged(nLine, 0, CountLineFeeds(pszText, nLength));
}

void CTextEditor::RawRemove(size_t nPos, size_t nLength)
{
	const size_t nFirst = m_oText.LineFromPos(nPos);
	const size_t nLast  = m_oText.LineFromPos(nPos + nLength);

	m_oText.Remove(nPos, nLength);
	OnLinesChanged(nFirst, nLast - nFirst, 0);
}

// The way of every recorded edit. A replacement is a removal and an insertion in one undo group,
// so that they are undone together. pszText must outlive the removal, so a pointer from
// RangePointer will not do.
void CTextEditor::ReplaceRange(size_t nFrom, size_t nTo, const wchar_t* pszText, size_t nLength, CUndoList::Merge eMerge)
{
	ASSERT( (nFrom <= nTo) && (nTo <= m_oText.Length()) );

	const bool bBoth = (nTo > nFrom) && (nLength > 0);

	if (bBoth)
		m_oUndo.BeginGroup();

	if (nTo > nFrom)
	{
		// Copied first, because the undo record needs the characters after they have left the
		// buffer.
		const std::wstring strRemoved = m_oText.Text(nFrom, nTo - nFrom);

		RawRemove(nFrom, nTo - nFrom);
		m_oUndo.Record(CUndoList::REMOVED, nFrom, strRemoved.data(), strRemoved.size(), bBoth ? CUndoList::NO_MERGE : eMerge);
	}

	if (nLength > 0)
	{
		RawInsert(nFrom, pszText, nLength);
		m_oUndo.Record(CUndoList::INSERTED, nFrom, pszText, nLength, eMerge);
	}

	if (bBoth)
		m_oUndo.EndGroup();

	// Also right for a plain removal: nLength is then 0 and the caret stands where the text was.
	m_nAnchor = nFrom + nLength;
	m_nCaret  = m_nAnchor;
	AfterEdit();
}

// Sealed on both sides, so the replacement merges neither with the typing before it nor with the
// typing after it.
void CTextEditor::ReplaceSelection(const wchar_t* pszText, size_t nLength)
{
	m_oUndo.Seal();
	ReplaceRange(SelStart(), SelEnd(), pszText, nLength, CUndoList::NO_MERGE);
	m_oUndo.Seal();
}

// Without a window only the wanted column is reset. Otherwise the parent is told last, because it
// may call back into the editor while it handles the message and should find everything up to
// date.
void CTextEditor::AfterEdit()
{
	m_nWantedX = -1;

	if (m_hWnd == NULL)
		return;

	// Called even though ScrollTo sets the bars too: ScrollTo returns early when the view does not
	// move, yet the edit may have changed the number of lines.
	UpdateScrollBars();
	EnsureCaretVisible();
	Invalidate(false);
	UpdateCaret();
	NotifyParent(EN_CHANGE);
}

// Sent the way a standard edit control does it: the control's identifier in the low word, the EN_
// code in the high word. SendMessage returns only after the parent has dealt with it.
void CTextEditor::NotifyParent(UINT nCode)
{
	const HWND hParent = ::GetParent(m_hWnd);

	if (hParent != NULL)
		::SendMessageW(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

const wchar_t* CTextEditor::LineBreak() const
{
	// New lines end as the text's first line does, so an LF file stays an LF file.
	if (m_oText.LineCount() > 1)
	{
		const size_t nFeed = m_oText.LineStart(1) - 1;

		if ( (nFeed == 0) || (m_oText.CharAt(nFeed - 1) != L'\r') )
			return L"\n";
	}

	return L"\r\n";
}

// Does not go through ReplaceSelection, whose sealing would make each typed character an undo step
// of its own.
void CTextEditor::TypeChar(wchar_t ch)
{
	ReplaceRange(SelStart(), SelEnd(), &ch, 1, CUndoList::TYPING);
}

void CTextEditor::DeleteSelection()
{
	if (SelStart() == SelEnd())
		return;

	m_oUndo.Seal();
	ReplaceRange(SelStart(), SelEnd(), nullptr, 0, CUndoList::NO_MERGE);
	m_oUndo.Seal();
}

void CTextEditor::DeleteBack(bool bWord)
{
	if (SelStart() != SelEnd())
	{
		DeleteSelection();
		return;
	}

	if (m_nCaret == 0)
		return;

	// At the start of a line both functions give the end of the line before, so a CR LF goes as a
	// whole.
	const size_t nFrom = bWord ? PrevWord(m_nCaret) : PrevCluster(m_nCaret);

	ReplaceRange(nFrom, m_nCaret, nullptr, 0, bWord ? CUndoList::NO_MERGE : CUndoList::BACKSPACE);
}

// The mirror of DeleteBack: at the end of a line the range reaches the start of the next one,
// which joins the two lines.
void CTextEditor::DeleteForward(bool bWord)
{
	if (SelStart() != SelEnd())
	{
		DeleteSelection();
		return;
	}

	if (m_nCaret >= m_oText.Length())
		return;

	const size_t nTo = bWord ? NextWord(m_nCaret) : NextCluster(m_nCaret);

	ReplaceRange(m_nCaret, nTo, nullptr, 0, bWord ? CUndoList::NO_MERGE : CUndoList::DELETE_KEY);
}

bool CTextEditor::Undo()
{
	const std::vector<CUndoList::Step> vSteps = m_oUndo.Undo();

	if (vSteps.empty())
		return false;

	// m_eKind says what the edit did, so undoing does the opposite. Text that comes back is left
	// selected; where text is taken out, the caret stays at the gap. The last step decides.
	for (const CUndoList::Step& rStep : vSteps)
	{
		if (rStep.m_eKind == CUndoList::INSERTED)
		{
			RawRemove(rStep.m_nPos, rStep.m_strText.size());
			m_nAnchor = m_nCaret = rStep.m_nPos;
		}
		else
		{
			RawInsert(rStep.m_nPos, rStep.m_strText.data(), rStep.m_strText.size());
			m_nAnchor = rStep.m_nPos;
			m_nCaret  = rStep.m_nPos + rStep.m_strText.size();
		}
	}

	AfterEdit();
	return true;
}

bool CTextEditor::Redo()
{
	const std::vector<CUndoList::Step> vSteps = m_oUndo.Redo();

	if (vSteps.empty())
		return false;

	// The kinds are applied as they stand here, and the caret ends after inserted text instead of
	// selecting it.
	for (const CUndoList::Step& rStep : vSteps)
	{
		if (rStep.m_eKind == CUndoList::INSERTED)
		{
			RawInsert(rStep.m_nPos, rStep.m_strText.data(), rStep.m_strText.size());
			m_nAnchor = m_nCaret = rStep.m_nPos + rStep.m_strText.size();
		}
		else
		{
			RawRemove(rStep.m_nPos, rStep.m_strText.size());
			m_nAnchor = m_nCaret = rStep.m_nPos;
		}
	}

	AfterEdit();
	return true;
}

// Copies nothing to the clipboard yet. It keeps a slice of the pieces in m_oClipText, and
// RenderClipboard writes the characters out once a program asks. The slice is taken after the
// promise, or the WM_DESTROYCLIPBOARD that the promise sets off would clear it again.
void CTextEditor::Copy()
{
	const size_t nStart = SelStart();
	const size_t nCount = SelEnd() - nStart;

	if ( (nCount == 0) || (m_hWnd == NULL) )
		return;

	// Promising empties the clipboard, which tells the owner before (this editor, maybe) to let go.
	if (CClipboard::PromiseText(m_hWnd))
		m_oClipText = m_oText.Pieces().Slice(nStart, nCount);
}

// For WM_RENDERFORMAT the asking program already has the clipboard open. For WM_RENDERALLFORMATS,
// sent when the owner is about to go, nobody has, hence the separate call that also gets the
// window.
void CTextEditor::RenderClipboard(bool bLeaving)
{
	const CTextPieces& rText = m_oClipText;
	auto fnFill = [&rText](wchar_t* pData) { rText.CopyText(0, rText.Length(), pData); };

	if (bLeaving)
		CClipboard::RenderTextBeforeLeaving(m_hWnd, rText.Length(), fnFill);
	else
		CClipboard::RenderText(rText.Length(), fnFill);
}

// Copy has to come first, while the selection still exists. With nothing selected both calls do
// nothing.
void CTextEditor::Cut()
{
	Copy();
	DeleteSelection();
}

void CTextEditor::Paste()
{
	CString strText;

	if (CClipboard::PasteText(strText))
		ReplaceSelection(strText.c_str(), strText.Length());
}

// --- Colouring states -------------------------------------------------------------------------

bool CTextEditor::EnsureStates(size_t nLine, size_t nBudget)
{
	size_t nLexed = 0;

	while (m_nStatesKnown <= nLine)
	{
		const size_t nPrev   = m_nStatesKnown - 1;
		const size_t nStart  = m_oText.LineStart(nPrev);
		const size_t nLength = m_oText.LineEnd(nPrev) - nStart;

		// The first line is lexed whatever its length; otherwise a line longer than the budget
		// would stop all progress for good.
		if ( (nLexed > 0) && (nLexed + nLength > nBudget) )
			return false;

		m_vStates[nPrev + 1] = m_oLexer.Lex(m_oText.RangePointer(nStart, nLength), nLength, m_vStates[nPrev], nullptr);
		++m_nStatesKnown;
		// The extra one makes empty lines count too, so a long stretch of them also uses up the
		// budget.
		nLexed += nLength + 1;
	}

	return true;
}

// Called after the buffer has changed, with the line where the edit began and the number of line
// feeds removed and added. It keeps one state per line and restores the rule that the first
// m_nStatesKnown entries are right.
void CTextEditor::OnLinesChanged(size_t nLine, size_t nOldLines, size_t nNewLines)
{
	const auto itFirst = m_vStates.begin() + static_cast<ptrdiff_t>(nLine + 1);

	// The entry of nLine itself stays, because nothing before that line's start has changed. The
	// entries after it belong to lines that began inside the removed text.
	m_vStates.erase(itFirst, itFirst + static_cast<ptrdiff_t>(nOldLines));
	m_vStates.insert(m_vStates.begin() + static_cast<ptrdiff_t>(nLine + 1), nNewLines, CSqlLexer::START);

	ASSERT(m_vStates.size() == m_oText.LineCount());

	// An edit after what is known changes nothing known.
	if (nLine >= m_nStatesKnown)
		return;

	// The states known after the edited lines moved with them; those inside the edit are gone.
	size_t nKnown = (m_nStatesKnown > nLine + 1 + nOldLines) ? m_nStatesKnown - nOldLines + nNewLines : nLine + 1;

	// Lex again from the edited line until a line starts in the state it had before.
	size_t nLexed = 0;
	size_t n      = nLine;

	for (;;)
	{
		if (n + 1 >= m_oText.LineCount())
		{
			nKnown = m_oText.LineCount();
			break;
		}

		const size_t nStart  = m_oText.LineStart(n);
		const size_t nLength = m_oText.LineEnd(n) - nStart;
		const CSqlLexer::State eNext = m_oLexer.Lex(m_oText.RangePointer(nStart, nLength), nLength, m_vStates[n], nullptr);
		// Only an old, known entry can end the search. Entries of lines just inserted, or at
		// nKnown and beyond, are fillers, and a match with them would prove nothing.
		const bool bOldState = (n + 1 > nLine + nNewLines) && (n + 1 < nKnown);

		if (bOldState && (m_vStates[n + 1] == eNext))
			break;

		m_vStates[n + 1] = eNext;
		++n;
		nLexed += nLength + 1;

		// Either all that was known has been lexed again, or the budget is spent. States 0 to n
		// are right in both cases, which makes n + 1 of them.
		if ( (n >= nKnown) || (nLexed > EDIT_LEX_BUDGET) )
		{
			nKnown = n + 1;
			break;
		}
	}

	m_nStatesKnown = nKnown;
}

void CTextEditor::StartIdleLexing()
{
	// If SetTimer fails the flag stays false, so the next paint that runs out of budget tries
	// again.
	if ( !m_bIdleTimer && (m_hWnd != NULL) )
		m_bIdleTimer = (::SetTimer(m_hWnd, IDLE_LEX_TIMER, 10, nullptr) != 0);
}

void CTextEditor::LexIdle()
{
	// Idle lexing goes to just below the view and not to the end of the text; scrolling further
	// down starts it again from Paint.
	const size_t nLast = std::min(m_oText.LineCount() - 1, m_nTopLine + static_cast<size_t>(VisibleLines()) + 1);

	const double dStart = Seconds();
	bool bDone = !m_bColouring;

	// The clock is read between steps, so the time limit can be passed by as much as one step
	// takes.
	while (!bDone && (Seconds() - dStart < IDLE_LEX_SECONDS))
		bDone = EnsureStates(nLast, IDLE_LEX_STEP);

	if (bDone)
	{
		::KillTimer(m_hWnd, IDLE_LEX_TIMER);
		m_bIdleTimer = false;
		// The lines painted with guessed states are drawn again with the real ones.
		Invalidate(false);
	}
}

// --- Layout -----------------------------------------------------------------------------------

void CTextEditor::MeasureFont()
{
	// The width of "x" serves for every printable ASCII character, so the layout expects a font of
	// fixed pitch. Height and width are at least 1 because other methods divide by them. Cached
	// cluster widths belong to the font before and are dropped.
	TEXTMETRICW oMetrics = {};
	::GetTextMetricsW(m_hMeasureDC, &oMetrics);

	SIZE oSize = {};
	::GetTextExtentPoint32W(m_hMeasureDC, L"x", 1, &oSize);

	m_nLineHeight = std::max<int>(1, oMetrics.tmHeight);
	m_nAscent     = oMetrics.tmAscent;
	m_nCharWidth  = std::max<int>(1, oSize.cx);
	m_mapWidths.clear();
}

// Remembers the width of each cluster by its characters, so a repeated one is measured once per
// font.
int CTextEditor::ClusterWidth(const wchar_t* p, size_t nLength)
{
	std::wstring strCluster(p, nLength);
	const auto itFound = m_mapWidths.find(strCluster);

	if (itFound != m_mapWidths.end())
		return itFound->second;

	// 0 stands for a single unit or for shaping that failed; both are measured as plain text
	// below. That result is at least one pixel for a cluster that is not empty.
	int nWidth = (nLength > 1) ? ShapedWidth(m_hMeasureDC, p, nLength) : 0;

	if (nWidth == 0)
	{
		SIZE oSize = {};
		::GetTextExtentPoint32W(m_hMeasureDC, p, static_cast<int>(nLength), &oSize);
		nWidth = std::max<int>(oSize.cx, (nLength > 0) ? 1 : 0);
	}

	m_mapWidths.emplace(std::move(strCluster), nWidth);

	return nWidth;
}

bool CTextEditor::HasSurrogate(const wchar_t* p, size_t nLength)
{
	return std::any_of(p, p + nLength, [](wchar_t ch) { return CTextClusters::IsHighSurrogate(ch); });
}

// Made at first use from the editor's font, so the height matches; a width of 0 lets the system
// choose one that fits. OnSetFont deletes it, and the next call makes it again in the new size.
HFONT CTextEditor::SymbolFont()
{
	if (m_hSymbolFont == NULL)
	{
		LOGFONTW oFont = {};
		::GetObjectW(m_hFont, sizeof(oFont), &oFont);
		oFont.lfWidth   = 0;
		oFont.lfCharSet = DEFAULT_CHARSET;
		oFont.lfPitchAndFamily = DEFAULT_PITCH;
		std::wcscpy(oFont.lfFaceName, L"Symbola");
		m_hSymbolFont = ::CreateFontIndirectW(&oFont);
	}

	return m_hSymbolFont;
}

HFONT CTextEditor::ShapingFont(const wchar_t* p, size_t nLength)
{
	return HasSurrogate(p, nLength) ? SymbolFont() : m_hFont;
}

// Expects the editor's font to be selected in hDC. Returns 0 if the shaping fails, which
// ClusterWidth takes as a sign to measure the text plainly.
int CTextEditor::ShapedWidth(HDC hDC, const wchar_t* p, size_t nLength)
{
	// A base with marks takes the base's width: the marks are drawn over it.
	if (!HasSurrogate(p, nLength))
	{
		SIZE oSize = {};
		::GetTextExtentPoint32W(hDC, p, 1, &oSize);
		return oSize.cx;
	}

	const HGDIOBJ hOld = ::SelectObject(hDC, ShapingFont(p, nLength));
	SCRIPT_STRING_ANALYSIS hAnalysis = nullptr;
	int nWidth = 0;

	// The glyph count leaves room to spare: a cluster of 4 units asks for 24. The -1 tells
	// Uniscribe that the text is Unicode.
	if (SUCCEEDED(::ScriptStringAnalyse(hDC, p, static_cast<int>(nLength), static_cast<int>(nLength) * 2 + 16, -1,
		SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &hAnalysis)))
	{
		// The size belongs to the analysis, so it is read before that is freed.
		const SIZE* pSize = ::ScriptString_pSize(hAnalysis);
		nWidth = (pSize != nullptr) ? pSize->cx : 0;
		::ScriptStringFree(&hAnalysis);
	}

	::SelectObject(hDC, hOld);
	return nWidth;
}

// Draws one cluster and fills its cell. With surrogates the background is painted before the
// shaping, so the cell gets its colour even if the shaping fails.
void CTextEditor::DrawShaped(HDC hDC, int x, int y, const RECT& rc, const wchar_t* p, size_t nLength)
{
	if (!HasSurrogate(p, nLength))
	{
		DrawWithMarks(hDC, x, y, rc, p, nLength);
		return;
	}

	const HGDIOBJ hOld = ::SelectObject(hDC, ShapingFont(p, nLength));
	SCRIPT_STRING_ANALYSIS hAnalysis = nullptr;

	::ExtTextOutW(hDC, x, y, ETO_OPAQUE, &rc, L"", 0, nullptr);

	if (SUCCEEDED(::ScriptStringAnalyse(hDC, p, static_cast<int>(nLength), static_cast<int>(nLength) * 2 + 16, -1,
		SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &hAnalysis)))
	{
		::ScriptStringOut(hAnalysis, x, y, ETO_CLIPPED, &rc, 0, 0, FALSE);
		::ScriptStringFree(&hAnalysis);
	}

	::SelectObject(hDC, hOld);
}

namespace
{

// Where a glyph's ink lies, in pixels from the pen: left edge, width, top and bottom (up is plus).
struct Ink
{
	int m_nLeft;
	int m_nWidth;
	int m_nTop;
	int m_nBottom;
};

// Asks for the measurements only, with a matrix that changes nothing ({ 0, 1 } is the fixed-point
// number 1.0). Heights count up from the baseline: a top of 3 and a box 5 high give a bottom of
// -2. Returns false where the font gives no outline data, as raster fonts do.
bool InkOf(HDC hDC, wchar_t ch, Ink& rInk)
{
	const MAT2   oIdentity = { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };
	GLYPHMETRICS oMetrics  = {};

	if (::GetGlyphOutlineW(hDC, ch, GGO_METRICS, &oMetrics, 0, nullptr, &oIdentity) == GDI_ERROR)
		return false;

	rInk.m_nLeft   = oMetrics.gmptGlyphOrigin.x;
	rInk.m_nWidth  = static_cast<int>(oMetrics.gmBlackBoxX);
	rInk.m_nTop    = oMetrics.gmptGlyphOrigin.y;
	rInk.m_nBottom = oMetrics.gmptGlyphOrigin.y - static_cast<int>(oMetrics.gmBlackBoxY);
	return true;
}

} // namespace

void CTextEditor::DrawWithMarks(HDC hDC, int x, int y, const RECT& rc, const wchar_t* p, size_t nLength)
{
	// Composed where Unicode has the character ("e" and an acute: one glyph, as the font drew it).
	wchar_t szComposed[32];
	// A cluster of 32 units or more, or a failed call, gives 0 and is drawn from its own
	// characters.
	const int nComposed = (nLength < 32) ? ::FoldStringW(MAP_PRECOMPOSED, p, static_cast<int>(nLength), szComposed, 32) : 0;

	if (nComposed > 0)
	{
		p       = szComposed;
		nLength = static_cast<size_t>(nComposed);
	}

	::ExtTextOutW(hDC, x, y, ETO_OPAQUE | ETO_CLIPPED, &rc, p, 1, nullptr);

	// The marks left: each centred on the cell, those above raised over a base taller than an x
	// and over the marks above before them, those below lowered under a descender.
	Ink oBase = {};
	Ink oLow  = {};
	// Without the ink of both the base and an "x" nothing can be placed, and the marks are drawn
	// where the font itself puts them.
	const bool bInk = InkOf(hDC, p[0], oBase) && InkOf(hDC, L'x', oLow);
	int nAbove = std::max(oBase.m_nTop, oLow.m_nTop);
	int nBelow = std::min(oBase.m_nBottom, 0);
	// The base has filled the cell; an opaque mark would paint over it.
	const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);

	for (size_t i = 1; i < nLength; ++i)
	{
		Ink oMark = {};

		if (!bInk || !InkOf(hDC, p[i], oMark))
		{
			::ExtTextOutW(hDC, x, y, ETO_CLIPPED, &rc, p + i, 1, nullptr);
			continue;
		}

		const int nCell = static_cast<int>(rc.right - rc.left);
		// Centres the ink, not the glyph's cell. In a cell of 8 pixels, a mark 4 wide whose ink
		// starts at -6 is drawn at x + 2 + 6, so its ink begins at x + 2.
		const int xMark = x + (nCell - oMark.m_nWidth) / 2 - oMark.m_nLeft;
		int       yMark = y;

		// Never out of the line, where it would be cut off.
		if (oMark.m_nBottom >= oLow.m_nTop / 2)
		{
			// Above: its foot one pixel over what is there already.
			const int nRaise = std::min(std::max(0, nAbove + 1 - oMark.m_nBottom), std::max(0, m_nAscent - oMark.m_nTop));
			// With ink up to 12, a mark from 9 to 11 and an ascent of 16, the mark needs 12 + 1 -
			// 9 = 4 pixels and has room for 16 - 11 = 5. It moves by 4, its top is at 15, and the
			// next mark stacks on that.
			yMark -= nRaise;
			nAbove = std::max(nAbove, oMark.m_nTop + nRaise);
		}
		else if (oMark.m_nTop <= 0)
		{
			const int nLower = std::min(std::max(0, oMark.m_nTop - (nBelow - 1)), std::max(0, m_nLineHeight - m_nAscent + oMark.m_nBottom));
			// With a base down to -3, a mark from -1 to -3, a line height of 20 and an ascent of
			// 14, the mark needs -1 + 4 = 3 pixels and has room for 20 - 14 - 3 = 3. Its top comes
			// to -4, just under the base.
			yMark += nLower;
			nBelow = std::min(nBelow, oMark.m_nBottom - nLower);
		}

		::ExtTextOutW(hDC, xMark, yMark, ETO_CLIPPED, &rc, p + i, 1, nullptr);
	}

	::SetBkMode(hDC, nOldMode);
}

// The one rule for widths: XOfPos, PosAtX and PaintLine all step through a line with it, so caret,
// mouse and drawing agree. x is the distance from the line's start without scrolling, which the
// tab stops need. nNext gets the start of the next cluster.
int CTextEditor::Advance(const wchar_t* p, size_t n, size_t i, int x, size_t& nNext)
{
	const wchar_t ch = p[i];

	// The quick way for plain text. A following unit from 0x300 on could be a mark that joins this
	// character, so that case goes the long way through CTextClusters.
	if ( (ch >= 0x20) && (ch < 0x7F) && ((i + 1 >= n) || (p[i + 1] < 0x300)) )
	{
		nNext = i + 1;
		return m_nCharWidth;
	}

	if (ch == L'\t')
	{
		const int nTab = m_nCharWidth * TAB_COLUMNS;

		nNext = i + 1;
		// Up to the next tab stop, and a full tab when x is already on one. With stops every 32
		// pixels, x = 40 gives 24 and x = 64 gives 32.
		return nTab - (x % nTab);
	}

	if ( (ch == L'\r') || (ch == L'\n') )
	{
		nNext = i + 1;
		return 0;
	}

	if (ch < 0x20)
	{
		nNext = i + 1;
		return m_nCharWidth;
	}

	nNext = CTextClusters::Next(p, n, i);
	return ClusterWidth(p + i, nNext - i);
}

// Room for the largest line number and one more character. There are at least 3 digits, so the
// text does not shift until the text has 1000 lines; 12345 lines pass the loop twice and give 5.
int CTextEditor::MarginWidth() const
{
	if (!m_bLineNumbers)
		return 0;

	int nDigits = 3;

	for (size_t nLines = m_oText.LineCount(); nLines >= 1000; nLines /= 10)
		++nDigits;

	return (nDigits + 1) * m_nCharWidth;
}

int CTextEditor::TextLeft() const
{
	return MarginWidth() + 2;
}

// Counts whole lines only, so one cut off at the bottom is left out. At least 1, so callers can
// use it as a page size even without a window.
int CTextEditor::VisibleLines() const
{
	if (m_hWnd == NULL)
		return 1;

	const CRect rcClient = ClientRect();

	return std::max(1, static_cast<int>(rcClient.bottom - rcClient.top) / m_nLineHeight);
}

// Pixels from the start of the line, before scrolling. A position inside the line break counts as
// the end of the line.
int CTextEditor::XOfPos(size_t nPos)
{
	const size_t nLine  = m_oText.LineFromPos(nPos);
	const size_t nStart = m_oText.LineStart(nLine);
	const size_t nEnd   = m_oText.LineEnd(nLine);
	const size_t nUpTo  = std::min(nPos, nEnd) - nStart;
	// The line up to the position and a cluster's worth after it: a long line is not widened whole.
	const size_t nLength = std::min(nEnd - nStart, nUpTo + CLUSTER_LOOKAHEAD);
	const wchar_t* p     = m_oText.RangePointer(nStart, nLength);

	int x = 0;

	// Advance takes its index by value and writes the next one to the last argument, so i can be
	// given for both.
	for (size_t i = 0; i < nUpTo; )
		x += Advance(p, nLength, i, x, i);

	return x;
}

// Finds the gap between clusters that is nearest to x. With cells of 8 pixels, x = 11 is past the
// middle of the first (4) but not of the second (12), so the result is index 1. An x left of the
// line gives its start, one beyond it its end.
size_t CTextEditor::PosAtX(size_t nLine, int x)
{
	const size_t nStart  = m_oText.LineStart(nLine);
	const size_t nLength = m_oText.LineEnd(nLine) - nStart;
	const wchar_t* p     = m_oText.RangePointer(nStart, nLength);

	int nX = 0;

	for (size_t i = 0; i < nLength; )
	{
		size_t nNext = i;
		const int nWidth = Advance(p, nLength, i, nX, nNext);

		if (x < nX + nWidth / 2)
			return nStart + i;

		nX += nWidth;
		i   = nNext;
	}

	return nStart + nLength;
}

size_t CTextEditor::PosFromPoint(const CPoint& pt)
{
	// Above the window y is negative, as when a drag leaves it, and plain division would round
	// towards row 0. With lines of 16 pixels, -1 to -16 give row -1 and -17 gives row -2.
	const ptrdiff_t nRow  = (pt.y >= 0) ? pt.y / m_nLineHeight : -1 - (-pt.y - 1) / m_nLineHeight;
	const ptrdiff_t nLine = static_cast<ptrdiff_t>(m_nTopLine) + nRow;
	const size_t    nLast = m_oText.LineCount() - 1;
	const size_t    nHit  = (nLine < 0) ? 0 : std::min(static_cast<size_t>(nLine), nLast);

	return PosAtX(nHit, pt.x - TextLeft() + m_nScrollX);
}

// --- Moving -----------------------------------------------------------------------------------

size_t CTextEditor::NextCluster(size_t nPos)
{
	if (nPos >= m_oText.Length())
		return m_oText.Length();

	const size_t nLine  = m_oText.LineFromPos(nPos);
	const size_t nStart = m_oText.LineStart(nLine);
	const size_t nEnd   = m_oText.LineEnd(nLine);

	// At or inside the line break, the whole break is stepped over. The last line cannot get here,
	// as its end is the end of the text, which has returned above.
	if (nPos >= nEnd)
		return m_oText.LineStart(nLine + 1);

	const wchar_t* p = m_oText.RangePointer(nStart, nEnd - nStart);

	return nStart + CTextClusters::Next(p, nEnd - nStart, nPos - nStart);
}

size_t CTextEditor::PrevCluster(size_t nPos)
{
	if (nPos == 0)
		return 0;

	const size_t nLine  = m_oText.LineFromPos(nPos);
	const size_t nStart = m_oText.LineStart(nLine);
	const size_t nEnd   = m_oText.LineEnd(nLine);

	// There is a line before this one, because position 0 has returned already.
	if (nPos == nStart)
		return m_oText.LineEnd(nLine - 1);

	// Between CR and LF the step leads to before the CR, not to the place between the two.
	if (nPos > nEnd)
		return nEnd;

	const wchar_t* p = m_oText.RangePointer(nStart, nEnd - nStart);

	return nStart + CTextClusters::Previous(p, nEnd - nStart, nPos - nStart);
}

// Sorts characters for moving by words: 0 blanks, 1 word characters, 2 other signs, 3 line breaks.
// Everything from 0x80 on counts as a word character, so the two halves of a surrogate pair share
// a class and no run ends between them.
int CTextEditor::CharClass(wchar_t ch)
{
	if ( (ch == L' ') || (ch == L'\t') )
		return 0;

	if ( (ch == L'\r') || (ch == L'\n') )
		return 3;

	if ( (ch >= 0x80) || std::iswalnum(ch) || (ch == L'_') )
		return 1;

	return 2;
}

// In "foo  (bar" the way from 0 leads over "foo" and both blanks to 5. The end of the line stops
// the search; from there the next call goes to the following line.
size_t CTextEditor::NextWord(size_t nPos)
{
	const size_t nLine = m_oText.LineFromPos(nPos);
	const size_t nEnd  = m_oText.LineEnd(nLine);

	if (nPos >= nEnd)
		return NextCluster(nPos);

	// Over the rest of this word or run of signs, then over the spaces after it.
	const int nClass = CharClass(m_oText.CharAt(nPos));

	if (nClass != 0)
	{
		while ( (nPos < nEnd) && (CharClass(m_oText.CharAt(nPos)) == nClass) )
			++nPos;
	}

	while ( (nPos < nEnd) && (CharClass(m_oText.CharAt(nPos)) == 0) )
		++nPos;

	return nPos;
}

// Takes blanks first and then the run before them, the reverse of NextWord. In "foo (bar" the
// stops from 8 are 5, 4 and 0.
size_t CTextEditor::PrevWord(size_t nPos)
{
	const size_t nLine  = m_oText.LineFromPos(nPos);
	const size_t nStart = m_oText.LineStart(nLine);

	if (nPos <= nStart)
		return PrevCluster(nPos);

	nPos = std::min(nPos, m_oText.LineEnd(nLine));

	while ( (nPos > nStart) && (CharClass(m_oText.CharAt(nPos - 1)) == 0) )
		--nPos;

	if (nPos == nStart)
		return nPos;

	const int nClass = CharClass(m_oText.CharAt(nPos - 1));

	while ( (nPos > nStart) && (CharClass(m_oText.CharAt(nPos - 1)) == nClass) )
		--nPos;

	return nPos;
}

// Gives the run of characters of one class around nPos, with nEnd just after it; on blanks that is
// the run of blanks. On an empty line both ends are the same.
void CTextEditor::WordAt(size_t nPos, size_t& nStart, size_t& nEnd)
{
	const size_t nLine      = m_oText.LineFromPos(nPos);
	const size_t nLineStart = m_oText.LineStart(nLine);
	const size_t nLineEnd   = m_oText.LineEnd(nLine);

	nStart = nEnd = std::min(nPos, nLineEnd);

	if (nLineStart == nLineEnd)
		return;

	// At the end of a line the word before the click counts.
	const size_t nProbe = (nStart == nLineEnd) ? nStart - 1 : nStart;
	const int    nClass = CharClass(m_oText.CharAt(nProbe));

	nStart = nProbe;
	nEnd   = nProbe;

	while ( (nStart > nLineStart) && (CharClass(m_oText.CharAt(nStart - 1)) == nClass) )
		--nStart;

	while ( (nEnd < nLineEnd) && (CharClass(m_oText.CharAt(nEnd)) == nClass) )
		++nEnd;
}

// Positions past the end are clamped. Sealing the undo list makes typing after a move start a new
// step, even when the move leads to the same place. Without bExtend the selection collapses to the
// caret.
void CTextEditor::MoveCaret(size_t nPos, bool bExtend, bool bKeepX)
{
	m_nCaret = std::min(nPos, m_oText.Length());

	if (!bExtend)
		m_nAnchor = m_nCaret;

	if (!bKeepX)
		m_nWantedX = -1;

	m_oUndo.Seal();

	if (m_hWnd == NULL)
		return;

	EnsureCaretVisible();
	Invalidate(false);
	UpdateCaret();
}

// Moves by a pixel column that outlasts lines too short for it, so going down past a short line
// and on comes back to the same column. Beyond the first or last line the caret goes to the start
// or end of the text.
void CTextEditor::MoveLines(int nLines, bool bExtend)
{
	const size_t    nLine   = CaretLine();
	const int       x       = (m_nWantedX >= 0) ? m_nWantedX : XOfPos(m_nCaret);
	const ptrdiff_t nTarget = static_cast<ptrdiff_t>(nLine) + nLines;
	const size_t    nLast   = m_oText.LineCount() - 1;

	if ( (nTarget < 0) && (nLines < 0) )
		MoveCaret(0, bExtend);
	else if (nTarget > static_cast<ptrdiff_t>(nLast))
		MoveCaret(m_oText.Length(), bExtend);
	else
		MoveCaret(PosAtX(static_cast<size_t>(nTarget), x), bExtend, true);

	// Set again after the move, because MoveCaret clears it in the two cases at the ends of the
	// text.
	m_nWantedX = x;
}

// --- View -------------------------------------------------------------------------------------

void CTextEditor::EnsureCaretVisible()
{
	if (m_hWnd == NULL)
		return;

	const size_t nLine    = CaretLine();
	const size_t nVisible = static_cast<size_t>(VisibleLines());
	size_t       nTop     = m_nTopLine;

	if (nLine < nTop)
		nTop = nLine;
	else if (nLine >= nTop + nVisible)
		nTop = nLine - nVisible + 1;

	const CRect rcClient = ClientRect();
	const int   nWidth   = std::max(m_nCharWidth, static_cast<int>(rcClient.right) - TextLeft());
	const int   x        = XOfPos(m_nCaret);
	int         nScrollX = m_nScrollX;

	// Moving sideways leaves a quarter of the width spare, so typing does not scroll at each
	// character. With a width of 400 and no scrolling, a caret at 500 gives 500 - 400 + 100 = 200
	// and then shows at 300.
	if (x < nScrollX)
		nScrollX = std::max(0, x - nWidth / 4);
	else if (x > nScrollX + nWidth - m_nCharWidth)
		nScrollX = x - nWidth + nWidth / 4;

	ScrollTo(nTop, nScrollX);
}

// Brings the top line into range, so that the last page stays full: 100 lines with 30 visible give
// 70 at most. Called with the present values it only corrects them, and it does nothing more if
// they were right.
void CTextEditor::ScrollTo(size_t nTopLine, int nScrollX)
{
	const size_t nLines   = m_oText.LineCount();
	const size_t nVisible = static_cast<size_t>(VisibleLines());
	const size_t nMaxTop  = (nLines > nVisible) ? nLines - nVisible : 0;

	nTopLine = std::min(nTopLine, nMaxTop);
	nScrollX = std::max(0, nScrollX);

	if ( (nTopLine == m_nTopLine) && (nScrollX == m_nScrollX) )
		return;

	m_nTopLine = nTopLine;
	m_nScrollX = nScrollX;

	if (m_hWnd == NULL)
		return;

	UpdateScrollBars();
	Invalidate(false);
	UpdateCaret();
}

void CTextEditor::UpdateScrollBars()
{
	const CRect rcClient = ClientRect();
	// Limited so that the multiplication by the character width below stays within an int.
	const size_t nWidest = std::min<size_t>(m_oText.LongestLine(), INT_MAX / 4 / m_nCharWidth);

	// Windows lets the thumb go to maximum - page + 1. For 100 lines and a page of 30 that is 99 -
	// 30 + 1 = 70, the same limit that ScrollTo sets.
	const ScrollRange oVert =
	{
		static_cast<int>(std::min<size_t>(m_oText.LineCount() - 1, INT_MAX)),
		static_cast<UINT>(VisibleLines()),
		static_cast<int>(std::min<size_t>(m_nTopLine, INT_MAX)),
	};
	// The width is an estimate, the longest line's characters times the cell width. It reaches
	// past the present offset in any case, so the thumb's position stays within the range.
	const ScrollRange oHorz =
	{
		std::max<int>(static_cast<int>(nWidest + 1) * m_nCharWidth, m_nScrollX + 1),
		static_cast<UINT>(std::max(1, static_cast<int>(rcClient.right) - TextLeft())),
		m_nScrollX,
	};

	// Under Wine each scroll bar set is drawn again at once, which costs more than painting the
	// text: a key that changes neither range leaves them be.
	ShowScrollRange(SB_VERT, oVert, m_oVertShown, SIF_DISABLENOSCROLL);
	ShowScrollRange(SB_HORZ, oHorz, m_oHorzShown, 0);
}

// rShown remembers what was last set. SIF_DISABLENOSCROLL greys a bar that is not needed; without
// it Windows takes the bar away.
void CTextEditor::ShowScrollRange(int nBar, const ScrollRange& rRange, ScrollRange& rShown, UINT nFlags)
{
	if ( (rRange.m_nMax == rShown.m_nMax) && (rRange.m_nPage == rShown.m_nPage) && (rRange.m_nPos == rShown.m_nPos) )
		return;

	SCROLLINFO oInfo = {};
	oInfo.cbSize = sizeof(oInfo);
	oInfo.fMask  = SIF_RANGE | SIF_PAGE | SIF_POS | nFlags;
	oInfo.nMin   = 0;
	oInfo.nMax   = rRange.m_nMax;
	oInfo.nPage  = rRange.m_nPage;
	oInfo.nPos   = rRange.m_nPos;
	::SetScrollInfo(m_hWnd, nBar, &oInfo, TRUE);

	rShown = rRange;
}

void CTextEditor::UpdateCaret()
{
	if (!m_bFocus || (m_hWnd == NULL))
		return;

	const size_t nLine = CaretLine();
	const int    x     = TextLeft() + XOfPos(m_nCaret) - m_nScrollX;

	// Out of view the caret is parked outside the window instead of being hidden, since HideCaret
	// calls add up and would each need a ShowCaret. The row below the whole lines still counts as
	// in view, and left of the margin's edge the caret would stand in the line numbers.
	if ( (nLine < m_nTopLine) || (nLine > m_nTopLine + static_cast<size_t>(VisibleLines())) || (x < MarginWidth()) )
		::SetCaretPos(-1000, -1000);
	else
		::SetCaretPos(x, static_cast<int>(nLine - m_nTopLine) * m_nLineHeight);
}

void CTextEditor::OnVScroll(int nCode)
{
	// A page is one line less than the view, so one line stays as a guide. The targets below may
	// overshoot, as ScrollTo clamps them.
	const size_t nPage = static_cast<size_t>(std::max(1, VisibleLines() - 1));
	size_t       nTop  = m_nTopLine;

	switch (nCode)
	{
		case SB_LINEUP:   nTop = (nTop > 0) ? nTop - 1 : 0;              break;
		case SB_LINEDOWN: nTop = nTop + 1;                               break;
		case SB_PAGEUP:   nTop = (nTop > nPage) ? nTop - nPage : 0;      break;
		case SB_PAGEDOWN: nTop = nTop + nPage;                           break;
		case SB_TOP:      nTop = 0;                                      break;
		case SB_BOTTOM:   nTop = m_oText.LineCount();                    break;

		case SB_THUMBTRACK:
		case SB_THUMBPOSITION:
		{
			SCROLLINFO oInfo = {};
			oInfo.cbSize = sizeof(oInfo);
			oInfo.fMask  = SIF_TRACKPOS;
			::GetScrollInfo(m_hWnd, SB_VERT, &oInfo);
			nTop = static_cast<size_t>(std::max(0, oInfo.nTrackPos));
			break;
		}

		default:
			return;
	}

	ScrollTo(nTop, m_nScrollX);
}

void CTextEditor::OnHScroll(int nCode)
{
	const int nPage = std::max(m_nCharWidth, static_cast<int>(ClientRect().right) - TextLeft() - m_nCharWidth);
	int       x     = m_nScrollX;

	switch (nCode)
	{
		case SB_LINELEFT:  x -= m_nCharWidth; break;
		case SB_LINERIGHT: x += m_nCharWidth; break;
		case SB_PAGELEFT:  x -= nPage;        break;
		case SB_PAGERIGHT: x += nPage;        break;
		case SB_LEFT:      x = 0;             break;

		case SB_THUMBTRACK:
		case SB_THUMBPOSITION:
		{
			SCROLLINFO oInfo = {};
			oInfo.cbSize = sizeof(oInfo);
			oInfo.fMask  = SIF_TRACKPOS;
			::GetScrollInfo(m_hWnd, SB_HORZ, &oInfo);
			x = oInfo.nTrackPos;
			break;
		}

		default:
			return;
	}

	ScrollTo(m_nTopLine, x);
}

// --- Painting ---------------------------------------------------------------------------------

COLORREF CTextEditor::KindColour(CSqlLexer::TokenKind eKind, bool bHighContrast, bool bDark) const
{
	// Under high contrast the user's own text colour is kept for every kind of token.
	if ( bHighContrast || (eKind == CSqlLexer::PLAIN) )
		return ::GetSysColor(COLOR_WINDOWTEXT);

	// Colours that stand out from the window's own background, light or dark.
	static const COLORREF s_aLight[CSqlLexer::KIND_COUNT] =
	{
		0, RGB(0, 0, 205), RGB(163, 21, 21), RGB(128, 0, 128), RGB(0, 128, 0), RGB(0, 128, 128), RGB(200, 90, 0),
	};
	// Both tables are indexed by the kind, so a new kind needs its colour at the same place in
	// each; an entry left out would be 0, which is black.
	static const COLORREF s_aDark[CSqlLexer::KIND_COUNT] =
	{
		0, RGB(86, 156, 214), RGB(214, 157, 133), RGB(197, 134, 192), RGB(106, 170, 85), RGB(181, 206, 168), RGB(230, 180, 60),
	};

	return bDark ? s_aDark[eKind] : s_aLight[eKind];
}

COLORREF CTextEditor::TokenColour(int nKind) const
{
	return KindColour(static_cast<CSqlLexer::TokenKind>(nKind), IsHighContrast(), IsDark(::GetSysColor(COLOR_WINDOW)));
}

// Painted after the text of the line, so it covers whatever is scrolled to the left under it. Rows
// below the text get the background without a number. The alignment goes back to left at the end,
// because PaintLine draws with the same context.
void CTextEditor::PaintMargin(HDC hDC, size_t nLine, int y)
{
	const int nWidth = MarginWidth();

	if (nWidth == 0)
		return;

	const RECT rcMargin = { 0, y, nWidth, y + m_nLineHeight };
	FillSolid(hDC, rcMargin, ::GetSysColor(COLOR_BTNFACE));

	if (nLine >= m_oText.LineCount())
		return;

	wchar_t szNumber[24];
	const int nChars = std::swprintf(szNumber, 24, L"%llu", static_cast<unsigned long long>(nLine + 1));

	::SetTextColor(hDC, ::GetSysColor(IsHighContrast() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
	::SetTextAlign(hDC, TA_RIGHT | TA_TOP);
	::ExtTextOutW(hDC, nWidth - m_nCharWidth / 2, y, ETO_CLIPPED, &rcMargin, szNumber, nChars, nullptr);
	::SetTextAlign(hDC, TA_LEFT | TA_TOP);
}

// The start states of the lines nFrom to nEnd (not yet reached by the lexer) as the lexer would
// find them if nFrom started outside any string or comment: most lines of a long script do.
std::vector<CSqlLexer::State> CTextEditor::GuessedStates(size_t nFrom, size_t nEnd)
{
	// Entry k belongs to line nFrom + k. The guesses stay out of m_vStates, where they would pass
	// for known states.
	std::vector<CSqlLexer::State> vStates;
	CSqlLexer::State eState = CSqlLexer::START;

	for (size_t nLine = nFrom; nLine < nEnd; ++nLine)
	{
		vStates.push_back(eState);

		const size_t nStart  = m_oText.LineStart(nLine);
		const size_t nLength = m_oText.LineEnd(nLine) - nStart;

		eState = (nLength > GUESS_LEX_LINE) ? CSqlLexer::START
			: m_oLexer.Lex(m_oText.RangePointer(nStart, nLength), nLength, eState, nullptr);
	}

	return vStates;
}

// Works in three steps: measures how much of the line reaches the right edge, lexes that much,
// then draws it in runs of one colour. pState is the lexer state at the line's start; null draws
// the line without token colours.
void CTextEditor::PaintLine(HDC hDC, size_t nLine, int y, int nWidth, const CSqlLexer::State* pState)
{
	const size_t nStart   = m_oText.LineStart(nLine);
	const size_t nFull    = m_oText.LineEnd(nLine) - nStart;
	const int    nLeft    = TextLeft();
	const int    xOrigin  = nLeft - m_nScrollX;
	const bool   bHigh    = IsHighContrast();
	const COLORREF crBack = ::GetSysColor(COLOR_WINDOW);
	const bool   bDark    = IsDark(crBack);
	const COLORREF crSelBack = ::GetSysColor(m_bFocus ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
	const COLORREF crSelText = ::GetSysColor(m_bFocus ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
	const size_t nSelStart = SelStart();
	const size_t nSelEnd   = SelEnd();

	// Where the part on view ends: only that much is lexed for its colours. Of a long line only
	// what can reach the right edge is asked for (every cluster takes a cell, but for the odd
	// character of no width: when those use it up, the whole line).
	const size_t nCells  = static_cast<size_t>(std::max(0, m_nScrollX + nWidth)) / static_cast<size_t>(m_nCharWidth);
	// For a width of 800, cells of 8 and no scrolling this is 2 * 100 + 2 * 64 = 328 characters,
	// however long the line is.
	size_t       nLength = std::min(nFull, 2 * nCells + 2 * CLUSTER_LOOKAHEAD);
	const wchar_t* p     = m_oText.RangePointer(nStart, nLength);
	size_t nShownEnd = 0;

	// Runs twice at most: the second time the whole line is there, which ends the loop.
	for (;;)
	{
		int x = xOrigin;
		nShownEnd = 0;

		while ( (nShownEnd < nLength) && (x < nWidth) )
			x += Advance(p, nLength, nShownEnd, x - xOrigin, nShownEnd);

		if ( (x >= nWidth) || (nLength == nFull) )
			break;

		nLength = nFull;
		p       = m_oText.RangePointer(nStart, nLength);
	}

	std::vector<CSqlLexer::Token> vTokens;

	if (pState != nullptr)
		m_oLexer.Lex(p, std::min(nLength, nShownEnd + 1), *pState, &vTokens);

	size_t       nToken = 0;
	std::wstring strRun;
	int          xRun = 0;
	COLORREF     crRunText = 0;
	COLORREF     crRunBack = 0;

	// Draws the printable ASCII collected so far in one call. The rectangle can be computed from
	// the count, because Advance gave each of these characters one cell.
	auto flushRun = [&]()
	{
		if (strRun.empty())
			return;

		const RECT rc = { xRun, y, xRun + static_cast<int>(strRun.size()) * m_nCharWidth, y + m_nLineHeight };
		::SetTextColor(hDC, crRunText);
		::SetBkColor(hDC, crRunBack);
		::ExtTextOutW(hDC, xRun, y, ETO_OPAQUE | ETO_CLIPPED, &rc, strRun.data(), static_cast<UINT>(strRun.size()), nullptr);
		strRun.clear();
	};

	int x = xOrigin;

	for (size_t i = 0; i < nShownEnd; )
	{
		size_t    nNext  = i;
		const int nAdv   = Advance(p, nLength, i, x - xOrigin, nNext);
		const bool bSel  = (nStart + i >= nSelStart) && (nStart + i < nSelEnd);

		// Characters and tokens both run forwards, so the search goes on from the last token
		// instead of starting again.
		while ( (nToken < vTokens.size()) && (vTokens[nToken].m_nStart + vTokens[nToken].m_nLength <= i) )
			++nToken;

		const CSqlLexer::TokenKind eKind = ( (nToken < vTokens.size()) && (vTokens[nToken].m_nStart <= i) )
			? vTokens[nToken].m_eKind : CSqlLexer::PLAIN;
		const COLORREF crText = bSel ? crSelText : KindColour(eKind, bHigh, bDark);
		const COLORREF crBackHere = bSel ? crSelBack : crBack;

		// What lies far enough to the left of the text area is stepped over without drawing. One
		// cell more is drawn than needed, and the margin covers it.
		if (x + nAdv > nLeft - m_nCharWidth)
		{
			const wchar_t ch = p[i];
			const bool bPlainAscii = (nNext == i + 1) && (ch >= 0x20) && (ch < 0x7F);

			if ( bPlainAscii && !strRun.empty() && (crText == crRunText) && (crBackHere == crRunBack) )
			{
				strRun += ch;
			}
			else
			{
				flushRun();

				if (bPlainAscii)
				{
					strRun    = ch;
					xRun      = x;
					crRunText = crText;
					crRunBack = crBackHere;
				}
				else
				{
					// Tabs and control characters show as space; other clusters are drawn one by one
					// at the place the layout gave them.
					const RECT rc = { x, y, x + nAdv, y + m_nLineHeight };
					const bool bBlank = (ch < 0x20);

					::SetTextColor(hDC, crText);
					::SetBkColor(hDC, crBackHere);

					// DrawShaped fills the cell itself, like the opaque output in the other
					// branch.
					if ( !bBlank && (nNext - i > 1) )
						DrawShaped(hDC, x, y, rc, p + i, nNext - i);
					else
						::ExtTextOutW(hDC, x, y, ETO_OPAQUE | ETO_CLIPPED, &rc, p + i, bBlank ? 0 : static_cast<UINT>(nNext - i), nullptr);
				}
			}
		}

		x += nAdv;
		i  = nNext;
	}

	flushRun();

	// A selected line break shows as a selected space after the line.
	if ( (nLine + 1 < m_oText.LineCount()) && (nStart + nFull >= nSelStart) && (nStart + nFull < nSelEnd) && (nShownEnd == nFull) )
	{
		const RECT rc = { x, y, x + m_nCharWidth, y + m_nLineHeight };
		FillSolid(hDC, rc, crSelBack);
	}
}

void CTextEditor::Paint(HDC hDC, const RECT& rcPaint)
{
	const CRect rcClient = ClientRect();
	const int   nWidth   = std::max<int>(1, rcClient.right);
	// Only the rows the update touches are drawn. The row count below is rounded up: with lines of
	// 16 pixels, a bottom edge of 100 gives 7 rows.
	const size_t nFirst  = m_nTopLine + static_cast<size_t>(std::max(0, static_cast<int>(rcPaint.top)) / m_nLineHeight);
	const size_t nRows   = static_cast<size_t>((rcPaint.bottom + m_nLineHeight - 1) / m_nLineHeight);
	const size_t nLast   = std::min(m_oText.LineCount(), m_nTopLine + nRows);

	if ( m_bColouring && (nLast > 0) && !EnsureStates(nLast - 1, PAINT_LEX_BUDGET) )
		StartIdleLexing();

	// Read after EnsureStates, which moves m_nStatesKnown. Lines from here on are drawn with
	// guesses, and vGuessed is indexed from this line.
	const size_t nGuessFrom = std::max(nFirst, m_nStatesKnown);
	const std::vector<CSqlLexer::State> vGuessed = (m_bColouring && (nGuessFrom < nLast))
		? GuessedStates(nGuessFrom, nLast) : std::vector<CSqlLexer::State>();

	// All the lines to repaint go into one bitmap that is copied to the window at once: under Wine
	// each copy to a window is a request to the display, and one per line cost more than the drawing.
	const int nTop    = static_cast<int>(nFirst - m_nTopLine) * m_nLineHeight;
	const int nBottom = static_cast<int>(nRows) * m_nLineHeight;
	CLineBitmap oLine(hDC, nWidth, std::max(1, nBottom - nTop));
	const HGDIOBJ hOldFont = ::SelectObject(oLine.DC(), m_hFont);
	const RECT rcAll = { 0, 0, nWidth, nBottom - nTop };

	FillSolid(oLine.DC(), rcAll, ::GetSysColor(COLOR_WINDOW));

	// Goes on past the last line of text, so the margin is also drawn beside the empty rows.
	for (size_t nLine = nFirst; m_nTopLine + nRows > nLine; ++nLine)
	{
		// Relative to the bitmap, whose first row is the first one painted and not the top of the
		// window.
		const int y = static_cast<int>(nLine - m_nTopLine) * m_nLineHeight - nTop;

		if (nLine < nLast)
		{
			const CSqlLexer::State* pState = !m_bColouring ? nullptr
				: (nLine < m_nStatesKnown) ? &m_vStates[nLine] : &vGuessed[nLine - nGuessFrom];

			PaintLine(oLine.DC(), nLine, y, nWidth, pState);
		}

		PaintMargin(oLine.DC(), nLine, y);
	}

	::BitBlt(hDC, 0, nTop, nWidth, nBottom - nTop, oLine.DC(), 0, 0, SRCCOPY);
	::SelectObject(oLine.DC(), hOldFont);
}

// --- Messages ---------------------------------------------------------------------------------

void CTextEditor::OnSetFont(HFONT hFont, bool bRedraw)
{
	// The editor uses the font but does not own it. The symbol font is dropped because its size
	// came from the old one, and the new font must be selected before MeasureFont runs.
	m_hFont = (hFont != NULL) ? hFont : static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT));

	if (m_hSymbolFont != NULL)
	{
		::DeleteObject(m_hSymbolFont);
		m_hSymbolFont = NULL;
	}

	::SelectObject(m_hMeasureDC, m_hFont);
	MeasureFont();

	if (m_hWnd == NULL)
		return;

	// A caret's height is fixed when it is created, so a new line height needs a new caret.
	if (m_bFocus)
	{
		::DestroyCaret();
		::CreateCaret(m_hWnd, NULL, 1, m_nLineHeight);
		::ShowCaret(m_hWnd);
	}

	UpdateScrollBars();
	UpdateCaret();

	if (bRedraw)
		Invalidate(false);
}

// Returns whether the key was used up; if not, WindowProc passes it to the base class.
bool CTextEditor::HandleKey(WPARAM nKey)
{
	const bool bShift = IsKeyDown(VK_SHIFT);
	// AltGr arrives as Ctrl and Alt together. Without the test for Alt, characters typed with it
	// would set off the Ctrl shortcuts.
	const bool bCtrl  = IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU);
	const bool bSel   = (m_nAnchor != m_nCaret);
	const int  nPage  = std::max(1, VisibleLines() - 1);

	switch (nKey)
	{
		case VK_LEFT:
			if (bCtrl)
				MoveCaret(PrevWord(m_nCaret), bShift);
			else if (bSel && !bShift)
				MoveCaret(SelStart(), false);
			else
				MoveCaret(PrevCluster(m_nCaret), bShift);
			return true;

		case VK_RIGHT:
			if (bCtrl)
				MoveCaret(NextWord(m_nCaret), bShift);
			else if (bSel && !bShift)
				MoveCaret(SelEnd(), false);
			else
				MoveCaret(NextCluster(m_nCaret), bShift);
			return true;

		case VK_UP:    MoveLines(-1, bShift); return true;
		case VK_DOWN:  MoveLines(1, bShift);  return true;

		case VK_PRIOR:
			// The view scrolls first and the caret follows by the same number of lines, so it
			// keeps its row on the screen where the text allows it.
			ScrollTo((m_nTopLine > static_cast<size_t>(nPage)) ? m_nTopLine - static_cast<size_t>(nPage) : 0, m_nScrollX);
			MoveLines(-nPage, bShift);
			return true;

		case VK_NEXT:
			ScrollTo(m_nTopLine + static_cast<size_t>(nPage), m_nScrollX);
			MoveLines(nPage, bShift);
			return true;

		case VK_HOME:
			MoveCaret(bCtrl ? 0 : m_oText.LineStart(CaretLine()), bShift);
			return true;

		case VK_END:
			MoveCaret(bCtrl ? m_oText.Length() : m_oText.LineEnd(CaretLine()), bShift);
			return true;

		case VK_DELETE:
			if (bShift && !bCtrl)
				Cut();
			else
				DeleteForward(bCtrl);
			return true;

		case VK_INSERT:
			if (bCtrl && !bShift)
				Copy();
			else if (bShift && !bCtrl)
				Paste();
			return true;
	}

	if (!bCtrl)
		return false;

	switch (nKey)
	{
		case 'A': SelectAll(); return true;
		case 'C': Copy();      return true;
		case 'X': Cut();       return true;
		case 'V': Paste();     return true;

		case 'Z':
			if (bShift)
				Redo();
			else
				Undo();
			return true;
	}

	return false;
}

void CTextEditor::HandleChar(WPARAM ch)
{
	switch (ch)
	{
		case 8:    DeleteBack(false); return;
		case 0x7F: DeleteBack(true);  return;   // Ctrl+Backspace

		// Entered with the kind of break the text already uses, and as typing, so it can merge
		// with the characters around it in the undo list.
		case L'\r':
		{
			const wchar_t* pszBreak = LineBreak();
			ReplaceRange(SelStart(), SelEnd(), pszBreak, std::wcslen(pszBreak), CUndoList::TYPING);
			return;
		}

		case L'\t':
			TypeChar(L'\t');
			return;
	}

	// Other control characters come with Ctrl+letter keys, handled as keys.
	if (ch >= 0x20)
		TypeChar(static_cast<wchar_t>(ch));
}

void CTextEditor::OnMouseDown(const CPoint& pt, bool bShift)
{
	::SetFocus(m_hWnd);

	if ( (pt.x < MarginWidth()) && !bShift )
	{
		// A click on a line number selects the line.
		const size_t nLine = m_oText.LineFromPos(PosFromPoint(pt));
		// The caret goes to the start of the next line, so the break is selected as well; the last
		// line has none and ends with the text.
		Select(m_oText.LineStart(nLine), (nLine + 1 < m_oText.LineCount()) ? m_oText.LineStart(nLine + 1) : m_oText.Length());
	}
	else
	{
		MoveCaret(PosFromPoint(pt), bShift);
	}

	::SetCapture(m_hWnd);
	m_bDragging = true;
}

void CTextEditor::OnMouseMoveMsg(const CPoint& pt)
{
	if (m_bDragging)
		MoveCaret(PosFromPoint(pt), true);
}

void CTextEditor::OnDoubleClick(const CPoint& pt)
{
	size_t nStart = 0;
	size_t nEnd   = 0;

	WordAt(PosFromPoint(pt), nStart, nEnd);
	Select(nStart, nEnd);
}

void CTextEditor::OnWheel(int nDelta)
{
	UINT nLinesPerNotch = 3;
	::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &nLinesPerNotch, 0);

	// Turning the wheel away from the user is positive and scrolls up. A delta of -240 at 3 lines
	// a notch gives 240 * 3 / 120 = 6 lines down.
	const ptrdiff_t nLines = -static_cast<ptrdiff_t>(nDelta) * static_cast<ptrdiff_t>(nLinesPerNotch) / WHEEL_DELTA;
	const ptrdiff_t nTop   = static_cast<ptrdiff_t>(m_nTopLine) + nLines;

	ScrollTo(static_cast<size_t>(std::max<ptrdiff_t>(0, nTop)), m_nScrollX);
}

void CTextEditor::ShowContextMenu(CPoint ptScreen)
{
	// From the keyboard the menu comes up at the caret.
	if ( (ptScreen.x == -1) && (ptScreen.y == -1) )
	{
		POINT ptCaret = {};
		::GetCaretPos(&ptCaret);
		ptScreen = CPoint(std::max(0, static_cast<int>(ptCaret.x)), static_cast<int>(ptCaret.y) + m_nLineHeight);
		::ClientToScreen(m_hWnd, &ptScreen);
	}

	const bool bSel = (m_nAnchor != m_nCaret);
	HMENU hMenu = ::CreatePopupMenu();

	::AppendMenuW(hMenu, MF_STRING | (CanUndo() ? 0 : MF_GRAYED), MENU_UNDO, L"&Undo");
	::AppendMenuW(hMenu, MF_STRING | (CanRedo() ? 0 : MF_GRAYED), MENU_REDO, L"&Redo");
	::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
	::AppendMenuW(hMenu, MF_STRING | (bSel ? 0 : MF_GRAYED), MENU_CUT, L"Cu&t");
	::AppendMenuW(hMenu, MF_STRING | (bSel ? 0 : MF_GRAYED), MENU_COPY, L"&Copy");
	::AppendMenuW(hMenu, MF_STRING | (::IsClipboardFormatAvailable(CF_UNICODETEXT) ? 0 : MF_GRAYED), MENU_PASTE, L"&Paste");
	::AppendMenuW(hMenu, MF_STRING | (bSel ? 0 : MF_GRAYED), MENU_DELETE, L"&Delete");
	::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
	::AppendMenuW(hMenu, MF_STRING | ((m_oText.Length() > 0) ? 0 : MF_GRAYED), MENU_SELECT_ALL, L"Select &All");

	// TPM_RETURNCMD gives back the choice instead of sending WM_COMMAND, so the parent does not
	// see these commands. On 0 the switch below does nothing.
	const int nCommand = static_cast<int>(::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
		ptScreen.x, ptScreen.y, 0, m_hWnd, nullptr));
	::DestroyMenu(hMenu);

	switch (nCommand)
	{
		case MENU_UNDO:       Undo();            break;
		case MENU_REDO:       Redo();            break;
		case MENU_CUT:        Cut();             break;
		case MENU_COPY:       Copy();            break;
		case MENU_PASTE:      Paste();           break;
		case MENU_DELETE:     DeleteSelection(); break;
		case MENU_SELECT_ALL: SelectAll();       break;
	}
}

void CTextEditor::OnImeStart()
{
	HIMC hContext = ::ImmGetContext(m_hWnd);

	if (hContext == NULL)
		return;

	// The composition window comes up at the caret, in the editor's font.
	POINT ptCaret = {};
	::GetCaretPos(&ptCaret);

	COMPOSITIONFORM oForm = {};
	oForm.dwStyle      = CFS_POINT;
	oForm.ptCurrentPos = ptCaret;
	::ImmSetCompositionWindow(hContext, &oForm);

	LOGFONTW oFont = {};

	if (::GetObjectW(m_hFont, sizeof(oFont), &oFont) != 0)
		::ImmSetCompositionFontW(hContext, &oFont);

	::ImmReleaseContext(m_hWnd, hContext);
}

// Answers the messages of a standard edit control, so code written for one can drive this window.
// bHandled turns false only when nothing here matched.
LRESULT CTextEditor::OnEditMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
	bHandled = true;

	const size_t nLength = m_oText.Length();
	// Turns a message's number into a position in the text: a negative one means the end, and one
	// that is too large is clamped to it.
	auto position = [nLength](WPARAM nValue) -> size_t
	{
		const LONG_PTR nSigned = static_cast<LONG_PTR>(nValue);
		return (nSigned < 0) ? nLength : std::min(static_cast<size_t>(nSigned), nLength);
	};

	switch (uMsg)
	{
		case WM_GETTEXT:
		{
			if ( (wParam == 0) || (lParam == 0) )
				return 0;

			// wParam counts the terminator, so a buffer of 10 takes 9 characters. The result
			// leaves the terminator out.
			const size_t nCopy = std::min(nLength, static_cast<size_t>(wParam) - 1);
			wchar_t* pszOut = reinterpret_cast<wchar_t*>(lParam);

			m_oText.CopyText(0, nCopy, pszOut);
			pszOut[nCopy] = L'\0';
			return static_cast<LRESULT>(nCopy);
		}

		case WM_GETTEXTLENGTH:
			return static_cast<LRESULT>(nLength);

		case WM_SETTEXT:
		{
			const wchar_t* pszText = (lParam != 0) ? reinterpret_cast<const wchar_t*>(lParam) : L"";
			SetAllText(pszText, std::wcslen(pszText));
			return TRUE;
		}

		case EM_GETSEL:
		{
			const size_t nStart = SelStart();
			const size_t nEnd   = SelEnd();

			if (wParam != 0)
				*reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(nStart);
			if (lParam != 0)
				*reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(nEnd);

			// The result packs both ends into 16 bits each, so beyond 65535 it is -1. The two
			// pointers still get the positions in full.
			return (nEnd > 0xFFFF) ? -1 : MAKELRESULT(nStart, nEnd);
		}

		case EM_SETSEL:
			// A start of -1 drops the selection and leaves the caret. Start 0 with end -1 selects
			// everything, since position() turns the -1 into the length.
			if (static_cast<LONG_PTR>(wParam) == -1)
				Select(m_nCaret, m_nCaret);
			else
				Select(position(wParam), position(static_cast<WPARAM>(lParam)));
			return 0;

		case EM_REPLACESEL:
		{
			const wchar_t* pszText = (lParam != 0) ? reinterpret_cast<const wchar_t*>(lParam) : L"";
			ReplaceSelection(pszText, std::wcslen(pszText));
			return 0;
		}

		case EM_GETMODIFY:
			return IsModified() ? TRUE : FALSE;

		case EM_SETMODIFY:
			SetModified(wParam != 0);
			return 0;

		case EM_LINEFROMCHAR:
			return static_cast<LRESULT>(m_oText.LineFromPos((static_cast<LONG_PTR>(wParam) < 0) ? SelStart() : position(wParam)));

		case EM_LINEINDEX:
		{
			const LONG_PTR nLine = static_cast<LONG_PTR>(wParam);
			const size_t   nWhich = (nLine < 0) ? CaretLine() : static_cast<size_t>(nLine);

			return (nWhich >= m_oText.LineCount()) ? -1 : static_cast<LRESULT>(m_oText.LineStart(nWhich));
		}

		case EM_LINELENGTH:
		{
			// wParam is a character position here, not a line number; a negative one means the
			// caret's line. The length leaves out the line break.
			const size_t nLine = m_oText.LineFromPos((static_cast<LONG_PTR>(wParam) < 0) ? m_nCaret : position(wParam));
			return static_cast<LRESULT>(m_oText.LineEnd(nLine) - m_oText.LineStart(nLine));
		}

		case EM_GETLINE:
		{
			if ( (wParam >= m_oText.LineCount()) || (lParam == 0) )
				return 0;

			wchar_t* pszOut = reinterpret_cast<wchar_t*>(lParam);
			// The caller puts the buffer's size into its first word, so it is read before CopyText
			// writes over it. No terminator is added, as with a standard edit control.
			const size_t nMax   = *reinterpret_cast<WORD*>(lParam);
			const size_t nStart = m_oText.LineStart(wParam);
			const size_t nCopy  = std::min(nMax, m_oText.LineEnd(wParam) - nStart);

			m_oText.CopyText(nStart, nCopy, pszOut);
			return static_cast<LRESULT>(nCopy);
		}

		case EM_GETLINECOUNT:
			return static_cast<LRESULT>(m_oText.LineCount());

		case EM_GETFIRSTVISIBLELINE:
			return static_cast<LRESULT>(m_nTopLine);

		case EM_UNDO:
		case WM_UNDO:
			return Undo() ? TRUE : FALSE;

		case EM_CANUNDO:
			return CanUndo() ? TRUE : FALSE;

		case EM_EMPTYUNDOBUFFER:
			// Read before the history is cleared, because the history is part of the answer; the
			// flag then carries it on.
			m_bForcedModified = IsModified();
			m_oUndo.Clear();
			return 0;

		case EM_SCROLLCARET:
			EnsureCaretVisible();
			return TRUE;

		case EM_SETLIMITTEXT:
			return 0;

		case EM_GETLIMITTEXT:
			return 0x7FFFFFFE;

		case WM_CUT:   Cut();             return 0;
		case WM_COPY:  Copy();            return 0;
		case WM_PASTE: Paste();           return 0;
		case WM_CLEAR: DeleteSelection(); return 0;

		case WM_SETFONT:
			OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
			return 0;

		case WM_GETFONT:
			return reinterpret_cast<LRESULT>(m_hFont);
	}

	if (uMsg == EM_REDO_MSG)
		return Redo() ? TRUE : FALSE;

	if (uMsg == EM_CANREDO_MSG)
		return CanRedo() ? TRUE : FALSE;

	bHandled = false;
	return 0;
}

// Messages handled here leave through MsgHandled and MsgResult; the others go to the base class.
// ptMouse is worked out for every message but has a meaning only for those that carry a point in
// lParam.
LRESULT CTextEditor::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	bool    bHandled = true;
	LRESULT lResult  = 0;
	const CPoint ptMouse(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));

	switch (uMsg)
	{
		case WM_PAINT:
		{
			PAINTSTRUCT oPaint = {};
			HDC hDC = ::BeginPaint(hWnd, &oPaint);
			Paint(hDC, oPaint.rcPaint);
			::EndPaint(hWnd, &oPaint);
			break;
		}

		// Reports the background as erased without doing so: Paint fills all it is asked for, and
		// erasing first would flicker.
		case WM_ERASEBKGND:
			lResult = 1;
			break;

		case WM_PRINTCLIENT:
		{
			const CRect rcClient = ClientRect();
			Paint(reinterpret_cast<HDC>(wParam), rcClient);
			break;
		}

		case WM_SIZE:
			// Forgetting the ranges makes UpdateScrollBars set both bars again. ScrollTo with the
			// present place then pulls the top line back if the larger window shows more lines.
			m_oVertShown = m_oHorzShown = ScrollRange::None();
			UpdateScrollBars();
			ScrollTo(m_nTopLine, m_nScrollX);
			UpdateCaret();
			break;

		case WM_SETFOCUS:
			m_bFocus = true;
			::CreateCaret(hWnd, NULL, 1, m_nLineHeight);
			UpdateCaret();
			::ShowCaret(hWnd);
			Invalidate(false);
			NotifyParent(EN_SETFOCUS);
			break;

		case WM_KILLFOCUS:
			m_bFocus = false;
			::DestroyCaret();
			Invalidate(false);
			NotifyParent(EN_KILLFOCUS);
			break;

		case WM_GETDLGCODE:
			// In a dialog this keeps Tab, Enter and the arrow keys for the editor, where they
			// would otherwise move between controls.
			lResult = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
			break;

		case WM_KEYDOWN:
			bHandled = HandleKey(wParam);
			break;

		case WM_CHAR:
			HandleChar(wParam);
			break;

		case WM_LBUTTONDOWN:   OnMouseDown(ptMouse, (wParam & MK_SHIFT) != 0); break;
		case WM_LBUTTONDBLCLK: OnDoubleClick(ptMouse);                       break;
		case WM_MOUSEMOVE:     OnMouseMoveMsg(ptMouse);                      break;

		case WM_LBUTTONUP:
			if (m_bDragging)
			{
				// Cleared before the capture is released, which itself sends WM_CAPTURECHANGED.
				m_bDragging = false;
				::ReleaseCapture();
			}
			break;

		case WM_CAPTURECHANGED:
			m_bDragging = false;
			break;

		case WM_MOUSEWHEEL:
			OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
			break;

		case WM_CONTEXTMENU:
			// The point is in screen coordinates here, and (-1, -1) when the menu was asked for
			// with the keyboard.
			ShowContextMenu(ptMouse);
			break;

		case WM_VSCROLL: OnVScroll(LOWORD(wParam)); break;
		case WM_HSCROLL: OnHScroll(LOWORD(wParam)); break;

		case WM_TIMER:
			if (wParam == IDLE_LEX_TIMER)
				LexIdle();
			break;

		case WM_RENDERFORMAT:
			if (wParam == CF_UNICODETEXT)
				RenderClipboard(false);
			break;

		case WM_RENDERALLFORMATS:
			RenderClipboard(true);
			break;

		case WM_DESTROYCLIPBOARD:
			// The clipboard has been emptied, so the promised text will not be asked for any more
			// and its pieces can go.
			m_oClipText = CTextPieces();
			break;

		case WM_IME_STARTCOMPOSITION:
			OnImeStart();
			// The base class still gets the message and opens the composition window, at the place
			// just set.
			bHandled = false;
			break;

		default:
			lResult = OnEditMessage(uMsg, wParam, lParam, bHandled);
			break;
	}

	if (!bHandled)
		return CCtrlWnd::WindowProc(hWnd, uMsg, wParam, lParam);

	MsgHandled(true);
	MsgResult(lResult);
	return 0;
}
