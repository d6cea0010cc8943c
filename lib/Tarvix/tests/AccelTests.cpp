// Accelerator tables: keys become commands of the command table.
#include "ControlsTestUtils.hpp"
#include <Tarvix/Accel.hpp>

using namespace ControlsTest;

TEST_F(CControlsTest, acceleratorKeysBecomeCommands)
{
	CAccel oAccel;

	MSG oF3 = { m_oHost.Handle(), WM_KEYDOWN, VK_F3, 0x003D0001, 0, { 0, 0 } };

	EXPECT_FALSE(oAccel.Translate(m_oHost.Handle(), oF3));  // no table yet

	oAccel.LoadRsc(IDA_CTRL_ACCEL);
	ASSERT_NE(static_cast<HACCEL>(NULL), oAccel.Handle());

	EXPECT_TRUE(oAccel.Translate(m_oHost.Handle(), oF3));

	MSG oPlain = { m_oHost.Handle(), WM_KEYDOWN, 'Q', 0x00100001, 0, { 0, 0 } };
	EXPECT_FALSE(oAccel.Translate(m_oHost.Handle(), oPlain));

	// "D" without Ctrl is not the Connect accelerator.
	MSG oD = { m_oHost.Handle(), WM_KEYDOWN, 'D', 0x00200001, 0, { 0, 0 } };
	EXPECT_FALSE(oAccel.Translate(m_oHost.Handle(), oD));

	Pump(m_oApp);
	EXPECT_EQ((std::vector<std::wstring>{ L"execute" }), m_oCmds.m_vRuns);
}
