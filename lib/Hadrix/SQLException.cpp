/*
 * Builds the complete error message once, at construction, from the heading of the error kind, a
 * text and a reason, so that a handler can show m_strError as it stands.
 */
#include <Hadrix/SQLException.hpp>
#include <Core/Debug.hpp>

const tchar* CSQLException::Heading(int eError)
{
	switch (eError)
	{
		case E_CONNECT: return L"Failed to connect to Database:\n\n";
		case E_ALLOC:   return L"Failed to allocate handle/memory:\n\n";
		case E_EXEC:    return L"Failed to execute the statement:\n\n";
		case E_FETCH:   return L"Failed to fetch result set:\n\n";
		case E_TRANS:   return L"Failed to process transaction:\n\n";
		default:        break;
	}
	// E_GENERIC and values outside the enum end here, so their message starts directly with the
	// text.
	return L"";
}

CSQLException::CSQLException(int eError, const tchar* pszText, const tchar* pszReason)
	: m_eError(eError)
{
	ASSERT(eError >= E_GENERIC && eError <= E_TRANS);
	ASSERT(pszText != nullptr && pszReason != nullptr);

	m_strError += Heading(eError);
	m_strError += pszText;
	m_strError += L"\n\nReason:\n\n";
	m_strError += pszReason;
}

CSQLException::CSQLException(const CSQLException& oException)
	: m_eError(oException.m_eError)
	, m_strError(oException.m_strError)
{
}

CSQLException::~CSQLException()
{
}
