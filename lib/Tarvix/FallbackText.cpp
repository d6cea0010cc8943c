/*
 * Lays out and draws a line of text that mixes the DC's own font with a symbol font. Draw splits
 * the text into runs, measures them, shortens them if they are too wide, and draws them left to
 * right on one baseline; Width uses the same split and measurement, so both agree. The symbol font
 * is cached in the object and derived from whatever font the DC holds, so every helper expects the
 * base font to be selected on entry and puts it back before returning.
 */
#include <Tarvix/FallbackText.hpp>
#include <Core/Debug.hpp>
#include <usp10.h>
#include <algorithm>
#include <cstring>
#include <cwchar>

const wchar_t CFallbackText::SYMBOL_FACE[] = L"Symbola";

namespace
{

const wchar_t ELLIPSIS[] = L"...";

bool IsHighSurrogate(wchar_t ch) { return (ch >= 0xD800) && (ch <= 0xDBFF); }
bool IsLowSurrogate(wchar_t ch)  { return (ch >= 0xDC00) && (ch <= 0xDFFF); }

// Characters that belong to the one before: the second half of a pair, the zero-width joiner, the
// variation selectors and the enclosing keycap.
bool IsAttached(wchar_t ch)
{
	return IsLowSurrogate(ch) || (ch == 0x200D) || ((ch >= 0xFE00) && (ch <= 0xFE0F)) || (ch == 0x20E3);
}

// Analyses a stretch of text in the DC's font with Uniscribe's font fallback; null on failure.
SCRIPT_STRING_ANALYSIS Analyse(HDC hDC, const wchar_t* pszText, size_t nLength)
{
	SCRIPT_STRING_ANALYSIS hAnalysis = nullptr;
	// The glyph buffer is sized above the character count because shaping can yield more glyphs
	// than characters: 2 characters give room for 20. The -1 marks the text as Unicode. The caller
	// frees the result with ScriptStringFree and keeps the font selected until it has drawn.
	const int nChars = static_cast<int>(nLength);

	if (FAILED(::ScriptStringAnalyse(hDC, pszText, nChars, nChars * 2 + 16, -1, SSA_GLYPHS | SSA_FALLBACK,
		0, nullptr, nullptr, nullptr, nullptr, nullptr, &hAnalysis)))
		return nullptr;

	return hAnalysis;
}

int TextWidth(HDC hDC, const wchar_t* pszText, size_t nLength)
{
	SIZE oSize = {};
	::GetTextExtentPoint32W(hDC, pszText, static_cast<int>(nLength), &oSize);
	return oSize.cx;
}

} // namespace

CFallbackText::CFallbackText()
	: m_oBaseFont(), m_hSymbolFont(NULL)
{
}

CFallbackText::~CFallbackText()
{
	if (m_hSymbolFont != NULL)
		::DeleteObject(m_hSymbolFont);
}

bool CFallbackText::IsNeeded(const wchar_t* pszText, size_t nLength)
{
	ASSERT( (pszText != nullptr) || (nLength == 0) );

	// An unpaired surrogate counts too, while symbols inside the Basic Multilingual Plane do not.
	// Empty text gives false, even with a null pointer.
	return std::any_of(pszText, pszText + nLength, [](wchar_t ch) { return (ch >= 0xD800) && (ch <= 0xDFFF); });
}

bool CFallbackText::IsSymbolPart(wchar_t ch)
{
	return IsHighSurrogate(ch) || IsLowSurrogate(ch);
}

// The runs cover the text in order without gaps, and neighbours differ in kind. For "A", D83D
// DE00, FE0F, "B" the result is a plain run (start 0, length 1), a symbol run (1, 3) and a plain
// run (4, 1). A selector or joiner extends a symbol run but stays plain after plain text.
std::vector<CFallbackText::Run> CFallbackText::Split(const wchar_t* pszText, size_t nLength)
{
	std::vector<Run> vRuns;

	for (size_t i = 0; i < nLength; ++i)
	{
		const bool bOpenSymbol = !vRuns.empty() && vRuns.back().m_bSymbol
			&& (vRuns.back().m_nStart + vRuns.back().m_nLength == i);
		const bool bSymbol = IsSymbolPart(pszText[i]) || (bOpenSymbol && IsAttached(pszText[i]));

		if (vRuns.empty() || (vRuns.back().m_bSymbol != bSymbol))
			vRuns.push_back(Run{ i, 0, bSymbol, 0 });

		++vRuns.back().m_nLength;
	}

	return vRuns;
}

HFONT CFallbackText::SymbolFont(HDC hDC)
{
	// Zeroed first because the comparison below covers the whole structure, including bytes
	// GetObjectW may leave alone.
	LOGFONTW oFont = {};
	::GetObjectW(::GetCurrentObject(hDC, OBJ_FONT), sizeof(oFont), &oFont);

	if ( (m_hSymbolFont != NULL) && (std::memcmp(&oFont, &m_oBaseFont, sizeof(oFont)) == 0) )
		return m_hSymbolFont;

	// The old font can be deleted because each user of it selects the previous font back before
	// returning.
	if (m_hSymbolFont != NULL)
		::DeleteObject(m_hSymbolFont);

	// The key is the base font before the changes below; storing the altered copy would make the
	// next comparison miss and rebuild the font.
	m_oBaseFont = oFont;

	// The base font's height; its width and family would keep the symbols from Symbola's shapes.
	oFont.lfWidth          = 0;
	oFont.lfCharSet        = DEFAULT_CHARSET;
	oFont.lfPitchAndFamily = DEFAULT_PITCH;
	std::wcsncpy(oFont.lfFaceName, SYMBOL_FACE, LF_FACESIZE - 1);
	oFont.lfFaceName[LF_FACESIZE - 1] = L'\0';

	m_hSymbolFont = ::CreateFontIndirectW(&oFont);

	return m_hSymbolFont;
}

int CFallbackText::SymbolWidth(HDC hDC, const wchar_t* pszText, size_t nLength)
{
	// SymbolFont runs before the selection and so sees the base font. Called with the symbol font
	// already selected, it would take that font as the new base.
	const HGDIOBJ hOld = ::SelectObject(hDC, SymbolFont(hDC));
	SCRIPT_STRING_ANALYSIS hAnalysis = Analyse(hDC, pszText, nLength);
	int nWidth = 0;

	if (hAnalysis != nullptr)
	{
		// The size belongs to the analysis, so it is read before the analysis is freed. A failed
		// analysis counts as width 0.
		const SIZE* pSize = ::ScriptString_pSize(hAnalysis);
		nWidth = (pSize != nullptr) ? pSize->cx : 0;
		::ScriptStringFree(&hAnalysis);
	}

	::SelectObject(hDC, hOld);

	return nWidth;
}

void CFallbackText::Measure(HDC hDC, const wchar_t* pszText, std::vector<Run>& vRuns)
{
	for (Run& rRun : vRuns)
	{
		const wchar_t* p = pszText + rRun.m_nStart;

		rRun.m_nWidth = rRun.m_bSymbol ? SymbolWidth(hDC, p, rRun.m_nLength) : TextWidth(hDC, p, rRun.m_nLength);
	}
}

int CFallbackText::Width(HDC hDC, const wchar_t* pszText, size_t nLength)
{
	std::vector<Run> vRuns = Split(pszText, nLength);
	int nWidth = 0;

	Measure(hDC, pszText, vRuns);

	for (const Run& rRun : vRuns)
		nWidth += rRun.m_nWidth;

	return nWidth;
}

size_t CFallbackText::Fitting(HDC hDC, const wchar_t* pszText, const Run& rRun, int nRoom)
{
	const wchar_t* p = pszText + rRun.m_nStart;

	if (!rRun.m_bSymbol)
	{
		// GDI counts how many leading characters fit; negative room is treated as none.
		INT  nFit  = 0;
		SIZE oSize = {};

		::GetTextExtentExPointW(hDC, p, static_cast<int>(rRun.m_nLength), std::max(nRoom, 0), &nFit, nullptr, &oSize);
		return static_cast<size_t>(std::max(nFit, 0));
	}

	const HGDIOBJ hOld = ::SelectObject(hDC, SymbolFont(hDC));
	SCRIPT_STRING_ANALYSIS hAnalysis = Analyse(hDC, p, rRun.m_nLength);
	size_t nFit = 0;

	if (hAnalysis != nullptr)
	{
		// One width per UTF-16 unit, so the loop adds up a pair and its attached units before
		// testing the room. With widths 20, 0, 20, 0 for two pairs and room for 30, the first pair
		// is taken, the second would reach 40, and the result is 2.
		std::vector<int> vWidths(rRun.m_nLength, 0);
		::ScriptStringGetLogicalWidths(hAnalysis, vWidths.data());
		::ScriptStringFree(&hAnalysis);

		// Whole characters only: a cut falls before a character that does not belong to the one before.
		int nTaken = 0;

		for (size_t i = 0; i < rRun.m_nLength; )
		{
			size_t nEnd = i + 1;
			int    nCharWidth = vWidths[i];

			while ( (nEnd < rRun.m_nLength) && IsAttached(p[nEnd]) )
				nCharWidth += vWidths[nEnd++];

			if (nTaken + nCharWidth > nRoom)
				break;

			nTaken += nCharWidth;
			nFit = i = nEnd;
		}
	}

	::SelectObject(hDC, hOld);

	return nFit;
}

// Runs are kept whole while they fit, the first that does not is cut, and those after it are
// dropped. With widths 40, 50 and 30 and room for 70, the first stays, the second is cut to 30 and
// the third goes.
int CFallbackText::Shorten(HDC hDC, const wchar_t* pszText, std::vector<Run>& vRuns, int nRoom)
{
	int nKept = 0;

	for (size_t i = 0; i < vRuns.size(); ++i)
	{
		Run& rRun = vRuns[i];

		if (nKept + rRun.m_nWidth <= nRoom)
		{
			nKept += rRun.m_nWidth;
			continue;
		}

		rRun.m_nLength = Fitting(hDC, pszText, rRun, nRoom - nKept);
		vRuns.resize((rRun.m_nLength > 0) ? i + 1 : i);

		if (rRun.m_nLength > 0)
		{
			// The cut run is measured afresh, since its old width covers the longer text and Draw
			// uses the width to place what follows. The one-element copy is there because Measure
			// takes a vector.
			std::vector<Run> vLast(1, rRun);
			Measure(hDC, pszText, vLast);
			vRuns.back().m_nWidth = vLast[0].m_nWidth;
			nKept += vLast[0].m_nWidth;
		}
		break;
	}

	return nKept;
}

// Each font's own ascent is subtracted from the shared baseline, so runs line up although the two
// fonts may differ in ascent.
void CFallbackText::DrawRun(HDC hDC, int x, int yBaseline, const RECT& rc, const wchar_t* pszText, const Run& rRun)
{
	const wchar_t* p = pszText + rRun.m_nStart;
	TEXTMETRICW oMetrics = {};

	if (!rRun.m_bSymbol)
	{
		::GetTextMetricsW(hDC, &oMetrics);
		::ExtTextOutW(hDC, x, yBaseline - oMetrics.tmAscent, ETO_CLIPPED, &rc, p, static_cast<UINT>(rRun.m_nLength), nullptr);
		return;
	}

	const HGDIOBJ hOld = ::SelectObject(hDC, SymbolFont(hDC));
	// If the analysis fails the run is not drawn, but Draw still moves on by its measured width.
	SCRIPT_STRING_ANALYSIS hAnalysis = Analyse(hDC, p, rRun.m_nLength);

	::GetTextMetricsW(hDC, &oMetrics);

	if (hAnalysis != nullptr)
	{
		::ScriptStringOut(hAnalysis, x, yBaseline - oMetrics.tmAscent, ETO_CLIPPED, &rc, 0, 0, FALSE);
		::ScriptStringFree(&hAnalysis);
	}

	::SelectObject(hDC, hOld);
}

void CFallbackText::Draw(HDC hDC, const RECT& rc, const wchar_t* pszText, size_t nLength, UINT nAlign)
{
	ASSERT(hDC != NULL);
	ASSERT( (pszText != nullptr) || (nLength == 0) );

	if ( (hDC == NULL) || ((pszText == nullptr) && (nLength > 0)) )
		return;

	// Covers the background mode and text alignment changed below; RestoreDC at the end brings
	// both back.
	const int nSaved = ::SaveDC(hDC);

	// The background is filled once here and the mode then made transparent, so that a run cannot
	// paint its background over a neighbour's overhanging glyphs.
	if (::GetBkMode(hDC) == OPAQUE)
		::ExtTextOutW(hDC, rc.left, rc.top, ETO_OPAQUE, &rc, L"", 0, nullptr);

	::SetBkMode(hDC, TRANSPARENT);
	::SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);

	std::vector<Run> vRuns = Split(pszText, nLength);
	Measure(hDC, pszText, vRuns);

	int nWidth = 0;

	for (const Run& rRun : vRuns)
		nWidth += rRun.m_nWidth;

	const int  nRoom     = rc.right - rc.left;
	const bool bEllipsis = nWidth > nRoom;

	// The dots are measured in the DC's font, in which they are also drawn. With room for 100 and
	// dots 12 wide, the runs are cut to at most 88, and nWidth becomes the kept width plus 12, so
	// alignment counts the dots.
	if (bEllipsis)
		nWidth = Shorten(hDC, pszText, vRuns, nRoom - TextWidth(hDC, ELLIPSIS, 3)) + TextWidth(hDC, ELLIPSIS, 3);

	int x = rc.left;

	// DT_LEFT is 0 and has no bit to test, so it is the case where neither branch applies. If even
	// the dots are too wide, x can fall left of the rectangle and the clipping hides the excess.
	if ((nAlign & DT_RIGHT) != 0)
		x = rc.right - nWidth;
	else if ((nAlign & DT_CENTER) != 0)
		x = rc.left + (nRoom - nWidth) / 2;

	TEXTMETRICW oMetrics = {};
	::GetTextMetricsW(hDC, &oMetrics);

	// The line is centred by the base font's height even if symbols are taller. In a rectangle
	// from 0 to 30, a height of 20 and an ascent of 16 put the baseline at 5 + 16 = 21.
	const int yBaseline = rc.top + ((rc.bottom - rc.top) - oMetrics.tmHeight) / 2 + oMetrics.tmAscent;

	for (const Run& rRun : vRuns)
	{
		DrawRun(hDC, x, yBaseline, rc, pszText, rRun);
		x += rRun.m_nWidth;
	}

	// x now stands just after the last run kept, which is where the dots belong.
	if (bEllipsis)
		::ExtTextOutW(hDC, x, yBaseline - oMetrics.tmAscent, ETO_CLIPPED, &rc, ELLIPSIS, 3, nullptr);

	::RestoreDC(hDC, nSaved);
}
