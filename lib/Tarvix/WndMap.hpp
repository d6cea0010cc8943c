#pragma once
// The map from window handles to the objects that handle their messages (not owned).

#include <map>
#include <windows.h>

class CMsgWnd;

class CWndMap
{
public:
	CWndMap();
	// Must be empty by now.
	~CWndMap();

	// The one map of the program.
	static CWndMap& This();

	// The object's window must be set and, for Remove, mapped.
	void Add(CMsgWnd& rWnd);
	void Remove(CMsgWnd& rWnd);
	// The object of the window (non-null), or null.
	CMsgWnd* Find(HWND hWnd) const;

	size_t Count() const { return m_oMap.size(); }

private:
	std::map<HWND, CMsgWnd*> m_oMap;

	CWndMap(const CWndMap&) = delete;
	CWndMap& operator=(const CWndMap&) = delete;
};
