/*
 * Maps a parse error code to its fixed message and keeps the code, so that a handler can tell the
 * two cases apart.
 */
#include <Tarvix/StrCvtException.hpp>
#include <Core/Debug.hpp>

CStrCvtException::CStrCvtException(int nError)
	: Core::Exception()
	, m_nError(nError)
{
	ASSERT((nError == E_INVALID_FORMAT) || (nError == E_OUT_OF_RANGE));

	m_strMessage = (nError == E_OUT_OF_RANGE) ? L"Number out of range" : L"Invalid format";
}

CStrCvtException::CStrCvtException(const CStrCvtException& oSource)
	: Core::Exception(oSource)
	, m_nError(oSource.m_nError)
{
}
