#pragma once
// A message filter: sees each message of a message loop before it is dispatched (accelerators,
// dialog keyboard navigation, tool-bar hover tracking).

#include <windows.h>

class IMsgFilter
{
public:
	// True when the message was consumed (it goes to no later filter and is not dispatched).
	virtual bool ProcessMessage(MSG& rMsg) = 0;

	virtual ~IMsgFilter() {}
};
