#pragma once
// The undo history of a text editor: the runs of text inserted and removed, in order, with a mark
// on the first step of each group that undoes as one, and the place where the text was saved.
//
// Typing merges into the step before it while the characters go on from where it ended, so a run
// of typing undoes a word at a time; backspace and delete merge the same way. Anything else the
// editor does seals the last step first.

#include <cstddef>
#include <string>
#include <vector>

class CUndoList
{
public:
	enum Kind { INSERTED, REMOVED };

	struct Step
	{
		Kind         m_eKind;
		size_t       m_nPos;
		std::wstring m_strText;
		bool         m_bGroupStart;
	};

	// How a step may join the one before it.
	enum Merge { NO_MERGE, TYPING, BACKSPACE, DELETE_KEY };

	CUndoList();

	// Forgets every step; the empty history is the saved state.
	void Clear();

	// Records an edit already made; steps that were undone are dropped.
	void Record(Kind eKind, size_t nPos, const wchar_t* pszText, size_t nLength, Merge eMerge);
	// The steps recorded from BeginGroup to EndGroup undo as one (groups may nest).
	void BeginGroup();
	void EndGroup();
	// The next step starts afresh, whatever it is.
	void Seal();

	bool CanUndo() const { return m_nCurrent > 0; }
	bool CanRedo() const { return m_nCurrent < m_vSteps.size(); }

	// The steps of the group to undo, last first; empty when there is none. The caller reverts each.
	std::vector<Step> Undo();
	// The steps of the group to redo, first first. The caller makes each again.
	std::vector<Step> Redo();

	// The text as it is now is the saved one.
	void MarkSaved();
	// Whether the history stands where it was saved.
	bool IsAtSaved() const { return m_nCurrent == m_nSaved; }

	// The bytes the steps' texts hold.
	size_t TextBytes() const;

private:
	// Never reached again: set when the saved steps were dropped.
	static const size_t NO_SAVED = static_cast<size_t>(-1);

	std::vector<Step> m_vSteps;
	size_t            m_nCurrent;   // steps applied
	size_t            m_nSaved;
	int               m_nGroupDepth;
	bool              m_bGroupOpened; // the next step recorded in the group starts it
	bool              m_bSealed;
	Merge             m_eLastMerge;

	bool TryMerge(Kind eKind, size_t nPos, const wchar_t* pszText, size_t nLength, Merge eMerge);

	static bool IsWordChar(wchar_t ch);
};
