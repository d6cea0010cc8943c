#pragma once
// Draws one line of text that GDI alone would show with boxes: characters outside the Basic
// Multilingual Plane (emoji and the other symbols written as surrogate pairs), which GDI's font
// linking does not reach under Wine. The text is cut into runs. A run of plain characters is drawn
// with the DC's font exactly as GDI draws it (the linked fonts still supply what that font lacks);
// a run of supplementary characters, with the joiners and selectors between and after them, is
// shaped by Uniscribe in the symbol font with its fallback on. A text too wide for its rectangle
// ends in "..." after the last whole character that leaves room for it, as a list view's cells do.

#include <windows.h>
#include <string>
#include <vector>

class CFallbackText
{
public:
	// The face of the supplementary runs (installed and linked in every prefix of ours).
	static const wchar_t SYMBOL_FACE[];

	CFallbackText();
	~CFallbackText();

	CFallbackText(const CFallbackText&) = delete;
	CFallbackText& operator=(const CFallbackText&) = delete;

	// True when GDI would not draw every character of the text: it holds a surrogate.
	static bool IsNeeded(const wchar_t* pszText, size_t nLength);

	// Draws the text in rc with the DC's font, text colour and background mode: aligned by nAlign
	// (DT_LEFT, DT_CENTER or DT_RIGHT), centred vertically as DrawText's DT_VCENTER centres a
	// single line, clipped to rc. With an opaque background mode rc is filled with the background
	// colour first. The DC's font, colours, modes and alignment are as before afterwards.
	void Draw(HDC hDC, const RECT& rc, const wchar_t* pszText, size_t nLength, UINT nAlign);

	// The width the text takes in the DC's font when drawn whole.
	int Width(HDC hDC, const wchar_t* pszText, size_t nLength);

private:
	// A stretch of the text drawn in one font.
	struct Run
	{
		size_t m_nStart;
		size_t m_nLength;
		bool   m_bSymbol;
		int    m_nWidth;
	};

	LOGFONTW m_oBaseFont;
	HFONT    m_hSymbolFont;

	static bool IsSymbolPart(wchar_t ch);
	static std::vector<Run> Split(const wchar_t* pszText, size_t nLength);

	// The symbol font matching the DC's font (made again when that font changes).
	HFONT SymbolFont(HDC hDC);
	void Measure(HDC hDC, const wchar_t* pszText, std::vector<Run>& vRuns);
	int  SymbolWidth(HDC hDC, const wchar_t* pszText, size_t nLength);
	// The characters of the run that fit in nRoom pixels, never half a pair.
	size_t Fitting(HDC hDC, const wchar_t* pszText, const Run& rRun, int nRoom);
	// Cuts the runs to leave nRoom pixels; returns the width kept.
	int Shorten(HDC hDC, const wchar_t* pszText, std::vector<Run>& vRuns, int nRoom);
	void DrawRun(HDC hDC, int x, int yBaseline, const RECT& rc, const wchar_t* pszText, const Run& rRun);
};
