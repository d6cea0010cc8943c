/*
 * Loads cursors and reads the mouse position. Both loaders use LoadCursor, which returns shared
 * cursors that must not be destroyed, so they clear m_bOwner and the destructor leaves the handle
 * alone.
 */
#include <Tarvix/Cursor.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>

namespace
{

// Resources come from the application's module; before there is one, from the program itself.
HINSTANCE ResourceModule()
{
	return CModule::Exists() ? CModule::This().Handle() : ::GetModuleHandleW(nullptr);
}

} // namespace

CCursor::CCursor()
	: m_hCursor(NULL), m_bOwner(false)
{
}

CCursor::~CCursor()
{
	if (m_bOwner && (m_hCursor != NULL))
		::DestroyCursor(m_hCursor);
}

void CCursor::LoadRsc(UINT iRscID)
{
	ASSERT(m_hCursor == NULL);

	m_hCursor = ::LoadCursorW(ResourceModule(), MAKEINTRESOURCEW(iRscID));
	m_bOwner = false;
	ASSERT(m_hCursor != NULL);
}

void CCursor::LoadSys(const wchar_t* pszName)
{
	// A null module selects the system's predefined cursors.
	m_hCursor = ::LoadCursorW(NULL, pszName);
	m_bOwner = false;
	ASSERT(m_hCursor != NULL);
}

CPoint CCursor::Position()
{
	POINT pt = {};

	::GetCursorPos(&pt);

	return CPoint(pt.x, pt.y);
}

CPoint CCursor::Position(HWND hWnd)
{
	// The result is negative when the cursor is left of or above the client area.
	POINT pt = {};

	::GetCursorPos(&pt);
	::ScreenToClient(hWnd, &pt);

	return CPoint(pt.x, pt.y);
}
