// The query tool's dialogs at the display's DPI (the suite runs at 96; the DPI run also at 144):
// every text fits its control and no controls overlap.
#include <Orvid/Resource.h>
#include <Tarvix/TextEditor.hpp>
#include <Tarvix/tests/DialogLayoutUtils.hpp>

TEST(DialogLayoutTest, EveryDialogsTextsFitTheirControlsWhichDoNotOverlap)
{
	// The main dialog's editor and grid are the pages of its tab host; its template names the
	// editor's class, which the main window registers before it makes the dialog.
	CTextEditor::RegisterWindowClass();
	DialogLayout::ExpectEveryDialogLaidOut(15, { IDD_MAIN });
}
