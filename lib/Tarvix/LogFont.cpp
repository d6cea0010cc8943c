/*
 * Keeps a font description in the Windows structure it derives from, so the object itself can be
 * handed to API functions. Format() and Parse() turn it to and from text in one shared field
 * order, each shorter form being the start of the longer ones; a change to one needs the same
 * change in the other. Parse() and Select() alter the object in place.
 */
#include <Tarvix/LogFont.hpp>
#include <Tarvix/StrArray.hpp>
#include <Tarvix/StrCvt.hpp>
#include <Tarvix/StrCvtException.hpp>
#include <Tarvix/StrTok.hpp>
#include <Tarvix/Wnd.hpp>
#include <Core/Debug.hpp>
#include <Core/StringUtils.hpp>
#include <commdlg.h>
#include <cstring>
#include <cwchar>

namespace
{

// LF_FACESIZE is 32 with the terminator, which leaves 31 characters for the name.
const size_t MAX_FACE_CHARS = LF_FACESIZE - 1;

void SetFaceName(LOGFONTW& oLogFont, const tchar* pszFace)
{
	wcsncpy(oLogFont.lfFaceName, pszFace, MAX_FACE_CHARS);
	// wcsncpy writes no terminator when the name fills the limit.
	oLogFont.lfFaceName[MAX_FACE_CHARS] = L'\0';
}

BYTE ParseByte(const CString& strField)
{
	return static_cast<BYTE>(CStrCvt::ParseUInt(strField, CStrCvt::PARSE_ANY_FORMAT));
}

} // namespace

CLogFont::CLogFont()
{
	memset(static_cast<LOGFONTW*>(this), 0, sizeof(LOGFONTW));
	// Zero would mean ANSI_CHARSET, so the default has to be set after the clearing.
	lfCharSet = DEFAULT_CHARSET;
}

CLogFont::CLogFont(HFONT hFont)
{
	ASSERT(hFont != NULL);

	// These values remain if GetObjectW cannot read the handle.
	memset(static_cast<LOGFONTW*>(this), 0, sizeof(LOGFONTW));
	lfCharSet = DEFAULT_CHARSET;

	::GetObjectW(hFont, sizeof(LOGFONTW), static_cast<LOGFONTW*>(this));
}

CLogFont::CLogFont(const tchar* pszFace, int nHeight)
{
	ASSERT(pszFace != nullptr);
	ASSERT(wcslen(pszFace) <= MAX_FACE_CHARS);

	memset(static_cast<LOGFONTW*>(this), 0, sizeof(LOGFONTW));
	lfCharSet = DEFAULT_CHARSET;

	SetFaceName(*this, pszFace);
	// GDI takes a negative height as character height, a positive one as cell height and 0 as its
	// default.
	lfHeight = nHeight;
}

CString CLogFont::Format(int nFields) const
{
	tstring str;

	// Each test means "at least this form", and the blocks add up: FMT_SHORT passes the first two
	// and gives, say, "Arial,-13,700,0,0,0". A count between forms gives the next shorter one, and
	// below 2 the text is empty.
	if (nFields > FMT_MINIMAL - 1)
		str += Core::Fmt(L"%s,%d", lfFaceName, static_cast<int>(lfHeight));

	if (nFields > FMT_SHORT - 1)
		str += Core::Fmt(L",%u,%u,%u,%u", static_cast<unsigned>(lfWeight), static_cast<unsigned>(lfItalic),
			static_cast<unsigned>(lfUnderline), static_cast<unsigned>(lfStrikeOut));

	if (nFields > FMT_FULL - 1)
		str += Core::Fmt(L",%d,%d,%d,%u,%u,%u,%u,%u", static_cast<int>(lfWidth),
			static_cast<int>(lfEscapement), static_cast<int>(lfOrientation),
			static_cast<unsigned>(lfCharSet), static_cast<unsigned>(lfOutPrecision),
			static_cast<unsigned>(lfClipPrecision), static_cast<unsigned>(lfQuality),
			static_cast<unsigned>(lfPitchAndFamily));

	return CString(str.c_str());
}

bool CLogFont::Parse(const tchar* pszFont)
{
	ASSERT(pszFont != nullptr);

	CStrArray astrFields;

	CStrTok::Split(pszFont, L',', astrFields, 0);

	const size_t nFields = astrFields.Size();

	// The text comes from stored settings: a count other than the three forms is reported, not
	// asserted, and a text without even a face and a height is no font at all.
	if ((nFields != FMT_MINIMAL) && (nFields != FMT_SHORT) && (nFields != FMT_FULL))
		Core::DebugTrace(L"CLogFont::Parse() unexpected field count %u in '%s'\n",
			static_cast<unsigned>(nFields), pszFont);

	// Other counts are read as the longest form that fits: of 8 fields the first 6 are used.
	// Members without a field keep their present values.
	if (nFields < FMT_MINIMAL)
		return false;

	try
	{
		SetFaceName(*this, astrFields[0]);
		lfHeight = CStrCvt::ParseInt(astrFields[1], CStrCvt::PARSE_ANY_FORMAT);

		if (nFields > FMT_SHORT - 1)
		{
			lfWeight    = static_cast<LONG>(CStrCvt::ParseUInt(astrFields[2], CStrCvt::PARSE_ANY_FORMAT));
			lfItalic    = ParseByte(astrFields[3]);
			lfUnderline = ParseByte(astrFields[4]);
			lfStrikeOut = ParseByte(astrFields[5]);
		}

		if (nFields > FMT_FULL - 1)
		{
			// Signed and unsigned reads follow the %d and %u of Format().
			lfWidth          = CStrCvt::ParseInt(astrFields[6], CStrCvt::PARSE_ANY_FORMAT);
			lfEscapement     = CStrCvt::ParseInt(astrFields[7], CStrCvt::PARSE_ANY_FORMAT);
			lfOrientation    = CStrCvt::ParseInt(astrFields[8], CStrCvt::PARSE_ANY_FORMAT);
			lfCharSet        = ParseByte(astrFields[9]);
			lfOutPrecision   = ParseByte(astrFields[10]);
			lfClipPrecision  = ParseByte(astrFields[11]);
			lfQuality        = ParseByte(astrFields[12]);
			lfPitchAndFamily = ParseByte(astrFields[13]);
		}
	}
	catch (const CStrCvtException& e)
	{
		Core::DebugTrace(L"CLogFont::Parse() failed - %s\n", e.Message());
		return false;
	}

	return true;
}

bool CLogFont::Select(HWND hParent)
{
	CHOOSEFONTW oDlg = {};

	oDlg.lStructSize = sizeof(oDlg);
	oDlg.hwndOwner   = hParent;
	oDlg.lpLogFont   = this;
	// With CF_NOSCRIPTSEL the character set comes back as DEFAULT_CHARSET.
	oDlg.Flags       = CF_SCREENFONTS | CF_FORCEFONTEXIST | CF_NOSCRIPTSEL;

	// FALSE stands for a cancelled dialog as well as for one that failed.
	return (::ChooseFontW(&oDlg) != FALSE);
}

bool CLogFont::Select(const CWnd& rParent)
{
	return Select(rParent.Handle());
}
