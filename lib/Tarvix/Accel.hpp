#pragma once
// An accelerator table from the resources (resource tables need no freeing).

#include <windows.h>

class CAccel
{
public:
	CAccel();
	~CAccel();

	// Loads the table; requires none yet, and the resource must exist.
	void LoadRsc(int iRscID);

	// True when a table is loaded and it translates the message into a command for hWnd.
	bool Translate(HWND hWnd, MSG& rMsg);

	HACCEL Handle() const { return m_hAccel; }

private:
	HACCEL m_hAccel;

	CAccel(const CAccel&) = delete;
	CAccel& operator=(const CAccel&) = delete;
};
