#pragma once
// The module (instance handle) that resources are loaded from.

#include <windows.h>

class CModule
{
public:
	// Empty: the instance handle arrives later (WinMain).
	CModule();
	// From a handle (non-null).
	explicit CModule(HINSTANCE hInstance);
	// Clears This() (or puts back the module that was current before this one).
	~CModule();

	// The current module (requires one).
	static CModule& This();
	static bool Exists() { return pThis != nullptr; }

	// The instance handle (requires it to be set).
	HINSTANCE Handle() const;
	void SetHandle(HINSTANCE hInstance);

	HINSTANCE m_hInstance;

	static CModule* pThis;

private:
	CModule* m_pPrevious;

	// The stand-in This() returns when no module exists: no handle, not registered.
	struct Unregistered {};
	explicit CModule(Unregistered);

	CModule(const CModule&) = delete;
	CModule& operator=(const CModule&) = delete;
};
