#pragma once
// A mouse cursor from the module's resources or the system's set (neither is owned), and the
// cursor position.

#include <Tarvix/Point.hpp>
#include <windows.h>

class CCursor
{
public:
	// No cursor yet.
	CCursor();
	~CCursor();

	// Loads the cursor resource from the module; there must be no cursor yet.
	void LoadRsc(UINT iRscID);
	// A system cursor such as IDC_HAND.
	void LoadSys(const wchar_t* pszName);

	HCURSOR Handle() const { return m_hCursor; }
	bool Owner() const { return m_bOwner; }

	// The cursor position in screen coordinates.
	static CPoint Position();
	// The cursor position in the window's client coordinates.
	static CPoint Position(HWND hWnd);

private:
	HCURSOR m_hCursor;
	bool    m_bOwner;

	CCursor(const CCursor&) = delete;
	CCursor& operator=(const CCursor&) = delete;
};
