/*
 * Maps a column type to the buffer type, SQL type and sizes ODBC needs, clamping text lengths
 * first so that the buffer size stays bounded.
 */
#include <Hadrix/ODBCBinding.hpp>

#include <sqlext.h>

bool ODBCBindingOf(COLTYPE eColType, int nLength, ODBCBinding& oBinding)
{
	switch (eColType)
	{
		case MDCT_INT:
		case MDCT_IDENTITY:
			oBinding = ODBCBinding{ SQL_C_LONG, SQL_INTEGER, 4, 0 };
			return true;

		case MDCT_INT64:
			oBinding = ODBCBinding{ SQL_C_SBIGINT, SQL_BIGINT, 8, 0 };
			return true;

		case MDCT_DOUBLE:
			oBinding = ODBCBinding{ SQL_C_DOUBLE, SQL_DOUBLE, 8, 0 };
			return true;

		case MDCT_CHAR:
			oBinding = ODBCBinding{ SQL_C_WCHAR, SQL_WCHAR, 4, 1 };
			return true;

		case MDCT_FXDSTR:
		case MDCT_VARSTR:
		{
			if (nLength < 1)
				nLength = 1;

			if (nLength > ODBC_MAX_TEXT_LENGTH)
				nLength = ODBC_MAX_TEXT_LENGTH;

			// One more code unit for the terminator, two bytes each, rounded up to a multiple of
			// 4: length 10 needs 22 bytes and gets 24.
			int nBufLen = (((nLength + 1) * 2) + 3) & ~3;

			oBinding = ODBCBinding{ SQL_C_WCHAR, SQL_WCHAR, nBufLen, nLength };
			return true;
		}

		case MDCT_BOOL:
			oBinding = ODBCBinding{ SQL_C_BIT, SQL_BIT, 4, 0 };
			return true;

		case MDCT_DATETIME:
		case MDCT_DATE:
		case MDCT_TIME:
		case MDCT_TIMESTAMP:
			oBinding = ODBCBinding{ SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 16, 23 };
			return true;

		default:
			break;
	}

	return false;
}

ODBCBinding ODBCBytesBinding(int nTextLength)
{
	if (nTextLength > ODBC_MAX_TEXT_LENGTH)
		nTextLength = ODBC_MAX_TEXT_LENGTH;

	// Takes off the three characters of X'' and counts two digits per byte: 13 characters show 5
	// bytes, which get a buffer of 8.
	int nBytes = (nTextLength - 3) / 2;

	if (nBytes < 1)
		nBytes = 1;

	return ODBCBinding{ SQL_C_BINARY, SQL_BINARY, (nBytes + 3) & ~3, nBytes };
}
