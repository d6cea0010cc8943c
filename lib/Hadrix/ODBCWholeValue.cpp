#include <Hadrix/ODBCWholeValue.hpp>
#include <Hadrix/ODBCException.hpp>

#include <sqlext.h>

#include <algorithm>
#include <cwchar>
#include <new>
#include <stdexcept>

namespace
{

// The smallest piece asked for, in elements: a long value takes few calls.
const size_t MIN_PIECE = 32768;

// The most bytes one SQLGetData call is given: its buffer length is a signed 32-bit number.
const size_t MAX_PIECE_BYTES = 0x7FFFFFF0;

bool Succeeded(SQLRETURN nResult)
{
	return (nResult == SQL_SUCCESS) || (nResult == SQL_SUCCESS_WITH_INFO);
}

// Makes room for at least nFree elements after the first nUsed; std::bad_alloc when memory
// cannot hold them.
template <typename T>
void MakeRoom(std::vector<T>& vBuffer, size_t nUsed, size_t nFree)
{
	if (vBuffer.size() - nUsed >= nFree)
		return;

	if (nFree > vBuffer.max_size() - nUsed)
		throw std::bad_alloc();

	size_t nSize = nUsed + nFree;

	// Doubling keeps the number of copies low when the driver cannot tell the length.
	if (vBuffer.size() <= (vBuffer.max_size() - nSize) / 2)
		nSize = std::max(nSize, vBuffer.size() * 2);

	try
	{
		vBuffer.resize(nSize);
	}
	catch (const std::length_error&)
	{
		throw std::bad_alloc();
	}
}

// The elements still to come after a piece the driver cut, by its indicator (the bytes left
// before the piece was read); at least a piece when it cannot tell.
size_t StillToCome(SQLLEN nInd, size_t nRead, size_t nElement)
{
	if ( (nInd == SQL_NO_TOTAL) || (nInd < 0) )
		return MIN_PIECE;

	const size_t nLeft = static_cast<size_t>(nInd) / nElement;

	return std::max(nLeft > nRead ? nLeft - nRead + 1 : 1, MIN_PIECE);
}

// The hint of a bound indicator: the elements of the value, or a piece when it cannot tell.
size_t FirstPiece(SQLLEN nInd, size_t nElement)
{
	if ( (nInd == SQL_NO_TOTAL) || (nInd < 0) )
		return MIN_PIECE;

	return std::max(static_cast<size_t>(nInd) / nElement + 1, MIN_PIECE);
}

SQLLEN PieceBytes(size_t nFree, size_t nElement)
{
	return static_cast<SQLLEN>(std::min(nFree * nElement, MAX_PIECE_BYTES / nElement * nElement));
}

} // namespace

bool ODBCTextWasCut(const tchar* pszValue, SQLLEN nInd, int nBufLen)
{
	if (nInd == SQL_NO_TOTAL)
		return true;

	if (nInd < 0)
		return false;

	if (nInd + static_cast<SQLLEN>(sizeof(tchar)) > nBufLen)
		return true;

	return pszValue[nInd / static_cast<SQLLEN>(sizeof(tchar))] != L'\0';
}

bool ODBCBytesWereCut(SQLLEN nInd, int nBufLen)
{
	return (nInd == SQL_NO_TOTAL) || (nInd > nBufLen);
}

void ODBCGetWholeText(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLLEN nInd, const tchar* pszQuery,
					  std::vector<tchar>& vText)
{
	size_t nUsed = 0;
	size_t nNext = FirstPiece(nInd, sizeof(tchar));

	for (;;)
	{
		MakeRoom(vText, nUsed, nNext);

		const size_t nFree = vText.size() - nUsed;
		SQLLEN       nPieceInd = 0;
		SQLRETURN    nResult = ::SQLGetData(hStmt, nColumn, SQL_C_WCHAR, &vText[nUsed],
											PieceBytes(nFree, sizeof(tchar)), &nPieceInd);

		if (nResult == SQL_NO_DATA)
			break;

		if (!Succeeded(nResult))
			throw CODBCException(CSQLException::E_FETCH, pszQuery, hStmt, SQL_HANDLE_STMT);

		if (nPieceInd == SQL_NULL_DATA)
			break;

		// Each piece ends with a terminator; a pair of surrogates split between two pieces is
		// whole again once they are joined.
		const size_t nRead = wcsnlen(&vText[nUsed], nFree);

		nUsed += nRead;

		if ( (nResult == SQL_SUCCESS) || (nRead == 0) )
			break;

		nNext = StillToCome(nPieceInd, nRead, sizeof(tchar));
	}

	MakeRoom(vText, nUsed, 1);
	vText[nUsed] = L'\0';
}

void ODBCGetWholeBytes(SQLHSTMT hStmt, SQLUSMALLINT nColumn, SQLLEN nInd, const tchar* pszQuery,
					   std::vector<unsigned char>& vBytes)
{
	size_t nUsed = 0;
	size_t nNext = FirstPiece(nInd, 1);

	for (;;)
	{
		MakeRoom(vBytes, nUsed, nNext);

		const size_t nFree = vBytes.size() - nUsed;
		const SQLLEN nBytes = PieceBytes(nFree, 1);
		SQLLEN       nPieceInd = 0;
		SQLRETURN    nResult = ::SQLGetData(hStmt, nColumn, SQL_C_BINARY, &vBytes[nUsed], nBytes, &nPieceInd);

		if (nResult == SQL_NO_DATA)
			break;

		if (!Succeeded(nResult))
			throw CODBCException(CSQLException::E_FETCH, pszQuery, hStmt, SQL_HANDLE_STMT);

		if (nPieceInd == SQL_NULL_DATA)
			break;

		// A last piece's indicator is its length; a cut one fills the buffer.
		const bool   bCut = (nResult == SQL_SUCCESS_WITH_INFO) && ODBCBytesWereCut(nPieceInd, static_cast<int>(nBytes));
		const size_t nRead = bCut ? static_cast<size_t>(nBytes)
								  : std::min(static_cast<size_t>(std::max<SQLLEN>(nPieceInd, 0)), static_cast<size_t>(nBytes));

		nUsed += nRead;

		if (!bCut || (nRead == 0))
			break;

		nNext = StillToCome(nPieceInd, nRead, 1);
	}

	vBytes.resize(nUsed);
}

void ODBCHexText(const unsigned char* pBytes, size_t nBytes, std::vector<tchar>& vText)
{
	static const tchar s_szDigits[] = L"0123456789ABCDEF";

	if (nBytes > (vText.max_size() - 4) / 2)
		throw std::bad_alloc();

	try
	{
		vText.resize((nBytes * 2) + 4);
	}
	catch (const std::length_error&)
	{
		throw std::bad_alloc();
	}

	tchar* pszText = &vText[0];

	*pszText++ = L'X';
	*pszText++ = L'\'';

	for (size_t i = 0; i < nBytes; ++i)
	{
		*pszText++ = s_szDigits[pBytes[i] >> 4];
		*pszText++ = s_szDigits[pBytes[i] & 0x0F];
	}

	*pszText++ = L'\'';
	*pszText   = L'\0';
}
