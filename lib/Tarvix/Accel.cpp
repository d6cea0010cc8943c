/*
 * Loads an accelerator table from the module's resources and translates messages through it.
 */
#include <Tarvix/Accel.hpp>
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>

CAccel::CAccel()
	: m_hAccel(NULL)
{
}

CAccel::~CAccel()
{
}

void CAccel::LoadRsc(int iRscID)
{
	ASSERT(m_hAccel == NULL);

	// Release builds check no assertions, so this return keeps the first table.
	if (m_hAccel != NULL)
		return;

	m_hAccel = ::LoadAcceleratorsW(CModule::This().Handle(), MAKEINTRESOURCEW(iRscID));

	ASSERT(m_hAccel != NULL);
}

bool CAccel::Translate(HWND hWnd, MSG& rMsg)
{
	return (m_hAccel != NULL) && (::TranslateAcceleratorW(hWnd, m_hAccel, &rMsg) != 0);
}
