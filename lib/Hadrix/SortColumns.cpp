/*
 * Collects sort columns and directions in two arrays that grow together in Add().
 */
#include <Hadrix/SortColumns.hpp>

CSortColumns::CSortColumns()
{
}

CSortColumns::CSortColumns(unsigned int nColumn, enum Dir eDir)
{
	Add(nColumn, eDir);
}

void CSortColumns::Add(unsigned int nColumn, enum Dir eDir)
{
	m_vColumns.Add(nColumn);
	m_vDirs.Add(eDir);
}
