/*
 * Keeps the current module in pThis and the one before it in m_pPrevious, like a stack, so modules
 * must be destroyed in the reverse order of their creation.
 */
#include <Tarvix/Module.hpp>
#include <Core/Debug.hpp>

CModule* CModule::pThis = nullptr;

CModule::CModule()
	: m_hInstance(NULL), m_pPrevious(pThis)
{
	pThis = this;
}

CModule::CModule(HINSTANCE hInstance)
	: m_hInstance(hInstance), m_pPrevious(pThis)
{
	ASSERT(hInstance != NULL);

	pThis = this;
}

CModule::CModule(Unregistered)
	: m_hInstance(NULL), m_pPrevious(nullptr)
{
}

CModule::~CModule()
{
	if (pThis == this)
		pThis = m_pPrevious;
}

CModule& CModule::This()
{
	ASSERT(pThis != nullptr);

	if (pThis == nullptr)
	{
		// Built with the constructor that leaves pThis alone, so Exists() stays false.
		static CModule s_oNone{Unregistered()};
		return s_oNone;
	}

	return *pThis;
}

HINSTANCE CModule::Handle() const
{
	ASSERT(m_hInstance != NULL);

	return m_hInstance;
}

void CModule::SetHandle(HINSTANCE hInstance)
{
	ASSERT(hInstance != NULL);

	m_hInstance = hInstance;
}
