// The installer's dialogs at the display's DPI (the suite runs at 96; the DPI run also at 144):
// every text fits its control and no controls overlap.
#include <Tarvix/tests/DialogLayoutUtils.hpp>

TEST(DialogLayoutTest, EveryDialogsTextsFitTheirControlsWhichDoNotOverlap)
{
	DialogLayout::ExpectEveryDialogLaidOut(4, {});
}
