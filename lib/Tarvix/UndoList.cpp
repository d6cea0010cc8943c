/*
 * Records edits as steps and hands them back for the caller to reverse or repeat; it never touches
 * the text itself. Steps before m_nCurrent can be undone, those from it on redone. Record grows
 * the last step when TryMerge allows, and otherwise drops the redoable steps and adds a new one.
 * Sealing ends that growth.
 */
#include <Tarvix/UndoList.hpp>
#include <Core/Debug.hpp>
#include <cwctype>

CUndoList::CUndoList()
	: m_nCurrent(0), m_nSaved(0), m_nGroupDepth(0), m_bGroupOpened(false), m_bSealed(true), m_eLastMerge(NO_MERGE)
{
}

void CUndoList::Clear()
{
	m_vSteps.clear();
	m_nCurrent     = 0;
	m_nSaved       = 0;
	m_nGroupDepth  = 0;
	m_bGroupOpened = false;
	m_bSealed      = true;
	m_eLastMerge   = NO_MERGE;
}

bool CUndoList::IsWordChar(wchar_t ch)
{
	// Letters of other scripts, and each half of a surrogate pair, count as word characters.
	return (ch >= 0x80) || std::iswalnum(ch) || (ch == L'_');
}

bool CUndoList::TryMerge(Kind eKind, size_t nPos, const wchar_t* pszText, size_t nLength, Merge eMerge)
{
	if ( m_bSealed || (eMerge == NO_MERGE) || (eMerge != m_eLastMerge) || (m_nCurrent == 0) || (m_nGroupDepth > 0) )
		return false;

	// Merging into the saved step would change the text that counts as saved.
	if ( (m_nCurrent != m_vSteps.size()) || (m_nSaved == m_nCurrent) )
		return false;

	Step& rLast = m_vSteps.back();

	if ( (rLast.m_eKind != eKind) || rLast.m_strText.empty() || (nLength == 0) )
		return false;

	const wchar_t chNew = pszText[0];

	switch (eMerge)
	{
		// Spaces join the word before them: "foo" and " " make one step, and a "b" after them
		// begins the next.
		case TYPING:
			// A word typed after spaces or signs starts a new step.
			if ( (nPos != rLast.m_nPos + rLast.m_strText.size()) || (IsWordChar(chNew) && !IsWordChar(rLast.m_strText.back())) )
				return false;

			rLast.m_strText.append(pszText, nLength);
			return true;

		case BACKSPACE:
			if ( (nPos + nLength != rLast.m_nPos) || (!IsWordChar(pszText[nLength - 1]) && IsWordChar(rLast.m_strText[0])) )
				return false;

			// Removed text grows at the front: "c" taken at 5 and then "b" at 4 give "bc" at 4.
			rLast.m_strText.insert(0, pszText, nLength);
			rLast.m_nPos = nPos;
			return true;

		case DELETE_KEY:
			if ( (nPos != rLast.m_nPos) || (!IsWordChar(chNew) && IsWordChar(rLast.m_strText.back())) )
				return false;

			rLast.m_strText.append(pszText, nLength);
			return true;

		default:
			return false;
	}
}

void CUndoList::Record(Kind eKind, size_t nPos, const wchar_t* pszText, size_t nLength, Merge eMerge)
{
	if (nLength == 0)
		return;

	const bool bMerged = TryMerge(eKind, nPos, pszText, nLength, eMerge);

	m_eLastMerge = eMerge;
	m_bSealed    = false;

	if (bMerged)
		return;

	if (m_nCurrent < m_vSteps.size())
	{
		m_vSteps.erase(m_vSteps.begin() + static_cast<ptrdiff_t>(m_nCurrent), m_vSteps.end());

		// With 5 steps saved and 2 undone, a new edit brings the count to 4; left at 5, the saved
		// mark would match a different text after one more.
		if ( (m_nSaved != NO_SAVED) && (m_nSaved > m_nCurrent) )
			m_nSaved = NO_SAVED;
	}

	const bool bGroupStart = (m_nGroupDepth == 0) || m_bGroupOpened;

	m_bGroupOpened = false;
	m_vSteps.push_back(Step{ eKind, nPos, std::wstring(pszText, nLength), bGroupStart });
	++m_nCurrent;
}

void CUndoList::BeginGroup()
{
	// Nested groups belong to the outermost, whose first recorded step alone is marked as a start.
	if (m_nGroupDepth++ == 0)
		m_bGroupOpened = true;

	m_bSealed = true;
}

void CUndoList::EndGroup()
{
	ASSERT(m_nGroupDepth > 0);

	if ( (m_nGroupDepth > 0) && (--m_nGroupDepth == 0) )
		m_bGroupOpened = false;

	m_bSealed = true;
}

void CUndoList::Seal()
{
	m_bSealed = true;
}

std::vector<CUndoList::Step> CUndoList::Undo()
{
	std::vector<Step> vSteps;

	// Newest first, as the steps must be reversed: a group of A then B comes back as B, A.
	while (m_nCurrent > 0)
	{
		const Step& rStep = m_vSteps[--m_nCurrent];
		vSteps.push_back(rStep);

		if (rStep.m_bGroupStart)
			break;
	}

	m_bSealed = true;
	return vSteps;
}

std::vector<CUndoList::Step> CUndoList::Redo()
{
	std::vector<Step> vSteps;

	while (m_nCurrent < m_vSteps.size())
	{
		vSteps.push_back(m_vSteps[m_nCurrent++]);

		// Later steps of a group carry no mark, so the group ends where the next marked step
		// begins.
		if ( (m_nCurrent == m_vSteps.size()) || m_vSteps[m_nCurrent].m_bGroupStart )
			break;
	}

	m_bSealed = true;
	return vSteps;
}

void CUndoList::MarkSaved()
{
	m_nSaved  = m_nCurrent;
	m_bSealed = true;
}

size_t CUndoList::TextBytes() const
{
	size_t nBytes = 0;

	for (const Step& rStep : m_vSteps)
		nBytes += rStep.m_strText.size() * sizeof(wchar_t);

	return nBytes;
}
