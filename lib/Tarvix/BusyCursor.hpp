#pragma once
// Shows the wait cursor for the life of the object and puts the earlier cursor back afterwards.

#include <windows.h>

class CBusyCursor
{
public:
	CBusyCursor();
	~CBusyCursor();

private:
	HCURSOR m_hOldCursor;

	CBusyCursor(const CBusyCursor&) = delete;
	CBusyCursor& operator=(const CBusyCursor&) = delete;
};
