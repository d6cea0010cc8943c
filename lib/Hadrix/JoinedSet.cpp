/*
 * Owns an array with one result set per joined table; a copy gets its own array, while a move
 * hands the array over.
 */
#include <Hadrix/JoinedSet.hpp>
#include <Core/Debug.hpp>

CJoinedSet::CJoinedSet(int nTables)
	: m_nTables((nTables > 0) ? nTables : 0)
	, m_pResSets((nTables > 0) ? new CResultSet[nTables] : nullptr)
{
	ASSERT(nTables >= 0);
}

CJoinedSet::CJoinedSet(const CJoinedSet& oSet)
	: m_nTables(oSet.m_nTables)
	, m_pResSets((oSet.m_nTables > 0) ? new CResultSet[oSet.m_nTables] : nullptr)
{
	for (int i = 0; i < m_nTables; ++i)
		m_pResSets[i] = oSet.m_pResSets[i];
}

CJoinedSet::CJoinedSet(CJoinedSet&& oSet)
	: m_nTables(oSet.m_nTables)
	, m_pResSets(oSet.m_pResSets)
{
	// Leaves the source with no sets, so its destructor deletes null and the array is freed once.
	oSet.m_nTables = 0;
	oSet.m_pResSets = nullptr;
}

CJoinedSet& CJoinedSet::operator=(const CJoinedSet& oSet)
{
	if (&oSet != this)
	{
		// Allocated before the old array is deleted, so a failed allocation leaves this object as
		// it was.
		CResultSet* pSets = (oSet.m_nTables > 0) ? new CResultSet[oSet.m_nTables] : nullptr;

		for (int i = 0; i < oSet.m_nTables; ++i)
			pSets[i] = oSet.m_pResSets[i];

		delete[] m_pResSets;
		m_pResSets = pSets;
		m_nTables = oSet.m_nTables;
	}

	return *this;
}

CJoinedSet::~CJoinedSet()
{
	delete[] m_pResSets;
}
