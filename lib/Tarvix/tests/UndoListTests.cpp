// The undo history: how typing and deleting group, compound edits, redo and the saved point.
#include <Tarvix/UndoList.hpp>

#include <gtest/gtest.h>
#include <string>

namespace
{

// Applies and records edits on a string as an editor would, and undoes and redoes them on it.
struct Editor
{
	std::wstring m_strText;
	CUndoList    m_oUndo;

	void Type(size_t nPos, const std::wstring& strChars)
	{
		for (size_t i = 0; i < strChars.size(); ++i)
		{
			m_strText.insert(nPos + i, 1, strChars[i]);
			m_oUndo.Record(CUndoList::INSERTED, nPos + i, &strChars[i], 1, CUndoList::TYPING);
		}
	}

	void Backspace(size_t nPos, size_t nTimes)
	{
		for (size_t i = 0; i < nTimes; ++i)
		{
			const std::wstring strGone = m_strText.substr(nPos - 1 - i, 1);
			m_strText.erase(nPos - 1 - i, 1);
			m_oUndo.Record(CUndoList::REMOVED, nPos - 1 - i, strGone.c_str(), 1, CUndoList::BACKSPACE);
		}
	}

	void Replace(size_t nPos, size_t nLength, const std::wstring& strNew)
	{
		m_oUndo.BeginGroup();
		const std::wstring strOld = m_strText.substr(nPos, nLength);
		m_strText.erase(nPos, nLength);
		m_oUndo.Record(CUndoList::REMOVED, nPos, strOld.c_str(), strOld.size(), CUndoList::NO_MERGE);
		m_strText.insert(nPos, strNew);
		m_oUndo.Record(CUndoList::INSERTED, nPos, strNew.c_str(), strNew.size(), CUndoList::NO_MERGE);
		m_oUndo.EndGroup();
	}

	void Revert(const CUndoList::Step& rStep)
	{
		if (rStep.m_eKind == CUndoList::INSERTED)
			m_strText.erase(rStep.m_nPos, rStep.m_strText.size());
		else
			m_strText.insert(rStep.m_nPos, rStep.m_strText);
	}

	void Apply(const CUndoList::Step& rStep)
	{
		if (rStep.m_eKind == CUndoList::INSERTED)
			m_strText.insert(rStep.m_nPos, rStep.m_strText);
		else
			m_strText.erase(rStep.m_nPos, rStep.m_strText.size());
	}

	bool Undo()
	{
		const auto vSteps = m_oUndo.Undo();
		for (const auto& rStep : vSteps)
			Revert(rStep);
		return !vSteps.empty();
	}

	bool Redo()
	{
		const auto vSteps = m_oUndo.Redo();
		for (const auto& rStep : vSteps)
			Apply(rStep);
		return !vSteps.empty();
	}
};

} // namespace

TEST(UndoListTest, TypingUndoesAWordAtATime)
{
	Editor oEditor;
	oEditor.Type(0, L"select a, b");

	// A word and the spaces and signs after it are one step.
	const wchar_t* const apszSteps[] = { L"select a, ", L"select ", L"" };

	for (const wchar_t* pszAfter : apszSteps)
	{
		ASSERT_TRUE(oEditor.Undo());
		EXPECT_EQ(pszAfter, oEditor.m_strText);
	}

	EXPECT_FALSE(oEditor.Undo());
	EXPECT_FALSE(oEditor.m_oUndo.CanUndo());

	while (oEditor.Redo())
		;
	EXPECT_EQ(L"select a, b", oEditor.m_strText);
}

TEST(UndoListTest, MovingTheCaretOrSealingStartsANewStep)
{
	Editor oEditor;
	oEditor.Type(0, L"abc");
	oEditor.Type(0, L"xy");       // typed elsewhere: not joined to "abc"
	oEditor.m_oUndo.Seal();
	oEditor.Type(2, L"z");        // where the last typing ended, but sealed

	ASSERT_EQ(L"xyzabc", oEditor.m_strText);
	oEditor.Undo();
	EXPECT_EQ(L"xyabc", oEditor.m_strText);
	oEditor.Undo();
	EXPECT_EQ(L"abc", oEditor.m_strText);
}

TEST(UndoListTest, BackspacesGroupAndAReplacementIsOneStep)
{
	Editor oEditor;
	oEditor.Type(0, L"from orders");
	oEditor.m_oUndo.Seal();
	oEditor.Backspace(11, 3);                  // "ers"
	EXPECT_EQ(L"from ord", oEditor.m_strText);
	oEditor.Replace(0, 4, L"FROM");
	EXPECT_EQ(L"FROM ord", oEditor.m_strText);

	oEditor.Undo();
	EXPECT_EQ(L"from ord", oEditor.m_strText);
	oEditor.Undo();
	EXPECT_EQ(L"from orders", oEditor.m_strText);
	oEditor.Redo();
	oEditor.Redo();
	EXPECT_EQ(L"FROM ord", oEditor.m_strText);
}

TEST(UndoListTest, TheSavedPointIsFoundAgainByUndoAndRedo)
{
	Editor oEditor;
	EXPECT_TRUE(oEditor.m_oUndo.IsAtSaved());

	oEditor.Type(0, L"ab");
	oEditor.m_oUndo.MarkSaved();
	oEditor.Type(2, L"cd");       // must not join the saved step
	EXPECT_FALSE(oEditor.m_oUndo.IsAtSaved());

	oEditor.Undo();
	EXPECT_EQ(L"ab", oEditor.m_strText);
	EXPECT_TRUE(oEditor.m_oUndo.IsAtSaved());

	oEditor.Undo();
	EXPECT_FALSE(oEditor.m_oUndo.IsAtSaved());
	oEditor.Redo();
	EXPECT_TRUE(oEditor.m_oUndo.IsAtSaved());

	// A new edit after undoing past the saved point makes it unreachable.
	oEditor.Undo();
	oEditor.Type(0, L"q");
	while (oEditor.Undo())
		EXPECT_FALSE(oEditor.m_oUndo.IsAtSaved());
	while (oEditor.Redo())
		EXPECT_FALSE(oEditor.m_oUndo.IsAtSaved());

	oEditor.m_oUndo.Clear();
	EXPECT_TRUE(oEditor.m_oUndo.IsAtSaved());
	EXPECT_FALSE(oEditor.m_oUndo.CanUndo());
}
