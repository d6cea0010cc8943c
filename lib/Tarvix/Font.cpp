/*
 * Holds one GDI font handle together with a flag telling whether this object must delete it. The
 * Create functions drop the previous handle through Release and then set both fields, so the two
 * stay in step. Select and Parse build a CLogFont or find a stock font and end in one of those
 * functions.
 */
#include <Tarvix/Font.hpp>
#include <Tarvix/Wnd.hpp>
#include <Core/Debug.hpp>
#include <cwchar>

namespace
{

struct StockFont
{
	const tchar* m_pszName;
	int          m_iStockID;
};

const StockFont s_aStockFonts[] =
{
	{ L"OEM_FIXED_FONT",      OEM_FIXED_FONT      },
	{ L"ANSI_FIXED_FONT",     ANSI_FIXED_FONT     },
	{ L"ANSI_VAR_FONT",       ANSI_VAR_FONT       },
	{ L"SYSTEM_FONT",         SYSTEM_FONT         },
	{ L"DEVICE_DEFAULT_FONT", DEVICE_DEFAULT_FONT },
	{ L"SYSTEM_FIXED_FONT",   SYSTEM_FIXED_FONT   },
	{ L"DEFAULT_GUI_FONT",    DEFAULT_GUI_FONT    },
};

} // namespace

CFont::CFont()
	: m_hFont(NULL), m_bOwner(false)
{
}

CFont::CFont(const CFont& oSource)
	: m_hFont(oSource.m_hFont), m_bOwner(false)
{
	// An owning source would delete the font in its destructor and leave this copy with a dead
	// handle.
	ASSERT(!oSource.m_bOwner);
}

CFont& CFont::operator=(const CFont& oSource)
{
	ASSERT(!oSource.m_bOwner);

	// On self-assignment Release would clear the handle before it could be copied.
	if (this != &oSource)
	{
		Release();
		m_hFont = oSource.m_hFont;
		m_bOwner = false;
	}

	return *this;
}

CFont::~CFont()
{
	Release();
}

bool CFont::Create(int iStockID)
{
	Release();
	m_hFont = static_cast<HFONT>(::GetStockObject(iStockID));
	m_bOwner = false;

	return (m_hFont != NULL);
}

bool CFont::CreateForDpi(int iStockID, int nDpi)
{
	ASSERT(nDpi > 0);

	if (nDpi == 96)
		return Create(iStockID);

	CLogFont oLogFont;

	if (::GetObjectW(::GetStockObject(iStockID), sizeof(LOGFONTW), static_cast<LOGFONTW*>(&oLogFont)) == 0)
		return false;

	// MulDiv keeps the sign and rounds: a height of -12 at 144 DPI becomes -18. A width of 0 stays
	// 0, which leaves the choice of width to GDI.
	oLogFont.lfHeight = ::MulDiv(oLogFont.lfHeight, nDpi, 96);
	oLogFont.lfWidth  = ::MulDiv(oLogFont.lfWidth, nDpi, 96);

	return Create(oLogFont);
}

bool CFont::Create(const CLogFont& oLogFont)
{
	Release();
	m_hFont = ::CreateFontIndirectW(&oLogFont);
	m_bOwner = (m_hFont != NULL);

	return (m_hFont != NULL);
}

void CFont::Create(HFONT hFont, bool bOwner)
{
	ASSERT(hFont != NULL);

	// Releasing here could delete the very font being handed in, so only the ownership changes.
	if (hFont == m_hFont)
	{
		m_bOwner = bOwner;
		return;
	}

	Release();
	m_hFont = hFont;
	m_bOwner = bOwner;
}

bool CFont::Select(HWND hParent)
{
	CLogFont oLogFont;

	if (!oLogFont.Select(hParent))
		return false;

	return Create(oLogFont);
}

CString CFont::Format(int nFields) const
{
	ASSERT(m_hFont != NULL);

	if (m_hFont == NULL)
		return CString();

	return CLogFont(m_hFont).Format(nFields);
}

bool CFont::Parse(const tchar* pszFont, CFont& rFont)
{
	ASSERT(pszFont != nullptr);

	if (wcschr(pszFont, L',') != nullptr)
	{
		CLogFont oLogFont;

		if (!oLogFont.Parse(pszFont))
			return false;

		return rFont.Create(oLogFont);
	}

	// When no name matches, rFont keeps the font it had.
	for (const StockFont& oStock : s_aStockFonts)
	{
		if (_wcsicmp(pszFont, oStock.m_pszName) == 0)
			return rFont.Create(oStock.m_iStockID);
	}

	return false;
}

void CFont::Release()
{
	if (m_bOwner && (m_hFont != NULL))
		::DeleteObject(m_hFont);

	m_hFont = NULL;
	m_bOwner = false;
}

bool CFont::Select(const CWnd& rParent)
{
	return Select(rParent.Handle());
}
