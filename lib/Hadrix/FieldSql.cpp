// The raw null mark the ODBC layer sets when a fetched value is NULL.

#include <Hadrix/Field.hpp>

void CField::SetRawNull()
{
	m_bNull = true;
}
