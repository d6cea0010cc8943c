#pragma once
// The column types a table can declare, the storage types they map to, and the timestamp record
// that timestamp columns hold.

#include <ctime>
#include <cstdint>
#include <windows.h>
#include <sqltypes.h>

//! Column types, as a table declares them.
enum COLTYPE
{
	MDCT_INT		= 0,	//!< 32-bit signed integer.
	MDCT_INT64		= 1,	//!< 64-bit signed integer.
	MDCT_DOUBLE		= 2,	//!< double.
	MDCT_CHAR		= 3,	//!< One UTF-16 character.
	MDCT_FXDSTR		= 4,	//!< String of at most Length characters, stored inside the row.
	MDCT_VARSTR		= 5,	//!< String of at most Length characters, in its own heap block.
	MDCT_BOOL		= 6,	//!< Boolean.
	MDCT_IDENTITY	= 7,	//!< 32-bit integer key handed out by the table; at most one per table.
	MDCT_DATETIME	= 8,	//!< Date and time as an MDTIME (seconds since 1970, local time).
	MDCT_DATE		= 9,	//!< Date held as an MDTIME.
	MDCT_TIME		= 10,	//!< Time of day held as an MDTIME.
	MDCT_TIMESTAMP	= 11,	//!< An ODBC timestamp record.
	MDCT_VOIDPTR	= 12,	//!< Untyped pointer, held in the field itself.
	MDCT_ROWPTR		= 13,	//!< Pointer to a CRow.
	MDCT_ROWSETPTR	= 14,	//!< Pointer to a CRowSet.
};

//! The number of column types.
const int MDCT_COUNT = 15;

//! Storage types: how a value is held.
enum STGTYPE
{
	MDST_NULL		= 0,	//!< No type: the null value. Never a column's storage type.
	MDST_INT		= 1,
	MDST_INT64		= 2,
	MDST_DOUBLE		= 3,
	MDST_CHAR		= 4,
	MDST_STRING		= 5,
	MDST_BOOL		= 6,
	MDST_TIME_T		= 7,	//!< An MDTIME.
	MDST_TIMESTAMP	= 8,
	MDST_POINTER	= 9,
};

//! The time_t of the time_t column types: 64 bits wide whatever the width of the run-time
//! library's time_t (32 bits for 32-bit msvcrt builds), so that dates after 2038 survive. It is
//! converted with _mktime64() and _localtime64().
typedef __time64_t MDTIME;

//! The timestamp record: year (signed), month, day, hour, minute, second and fraction (ns).
typedef TIMESTAMP_STRUCT MDTIMESTAMP;

//! The storage type of a column type, or MDST_NULL for a value that is not a column type.
STGTYPE StgTypeOf(COLTYPE eColType);
