#pragma once
// The "Go To Line" dialog: the number of a line of the query, from 1 to the last line.

#include <Tarvix/Dialog.hpp>
#include <Tarvix/EditBox.hpp>
#include <Tarvix/Label.hpp>

class CGoToLineDlg : public CDialog
{
public:
	CGoToLineDlg();
	virtual ~CGoToLineDlg();

	// In: the query's line count and the caret's line; out: the line chosen (both from 1).
	size_t m_nLineCount;
	size_t m_nLine;

protected:
	virtual void OnInitDialog() override;
	virtual bool OnOk() override;

private:
	CLabel   m_lblPrompt;
	CEditBox m_ebLine;
};
