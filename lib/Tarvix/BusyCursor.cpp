/*
 * Reads the current cursor before replacing it, so nested objects restore in reverse order.
 */
#include <Tarvix/BusyCursor.hpp>

CBusyCursor::CBusyCursor()
	: m_hOldCursor(::GetCursor())
{
	::SetCursor(::LoadCursorW(NULL, IDC_WAIT));
}

CBusyCursor::~CBusyCursor()
{
	::SetCursor(m_hOldCursor);
}
