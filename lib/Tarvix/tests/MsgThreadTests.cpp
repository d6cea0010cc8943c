/*
 * Posts messages to the test's own thread and checks the route they take through CMsgThread.
 * Filters, the thread's own handler and the window procedure each add a line to s_vSeen, and the
 * tests of routing compare that list with the expected order after Run ends. Run returns when it
 * meets a quit message, so one is queued beforehand; its code becomes Result().
 */
#include <Tarvix/MsgFilter.hpp>
#include <Tarvix/MsgThread.hpp>
#include <Core/Debug.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> s_vSeen;

class RecordingThread : public CMsgThread
{
public:
	void OnThreadMsg(UINT uMsg, WPARAM wParam, LPARAM lParam) override
	{
		s_vSeen.push_back("thread " + std::to_string(uMsg - WM_USER) + " " +
			std::to_string(wParam) + " " + std::to_string(lParam));
	}
};

class NamedFilter : public IMsgFilter
{
public:
	NamedFilter(const char* pszName, UINT uConsume) : m_pszName(pszName), m_uConsume(uConsume) {}

	bool ProcessMessage(MSG& rMsg) override
	{
		// WM_QUIT is neither consumed nor recorded, so a filter cannot keep the loop from ending
		// or add a line to the list.
		if (rMsg.message == WM_QUIT)
			return false;

		// The difference is unsigned, so WM_USER - 1 would give 4294967295; the cast turns it into
		// -1.
		s_vSeen.push_back(std::string(m_pszName) + " " + std::to_string(static_cast<int>(rMsg.message - WM_USER)));
		return rMsg.message == m_uConsume;
	}

private:
	const char* m_pszName;
	UINT        m_uConsume;
};

// A window whose procedure records what is dispatched to it.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
	// Lower messages, such as those sent while the window is created, are left out so that they
	// cannot upset the expected list.
	if (uMsg >= WM_USER)
		s_vSeen.push_back("window " + std::to_string(uMsg - WM_USER));
	return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

HWND MakeWindow()
{
	WNDCLASSW oClass = {};
	oClass.lpfnWndProc   = &RecordingProc;
	oClass.hInstance     = GetModuleHandleW(NULL);
	oClass.lpszClassName = L"MsgThreadTestWnd";
	RegisterClassW(&oClass);

	return CreateWindowExW(0, L"MsgThreadTestWnd", L"", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL,
		GetModuleHandleW(NULL), NULL);
}

} // namespace

TEST(MsgThreadTest, FiltersRunInOrderAndTheFirstThatConsumesStopsTheMessage)
{
	s_vSeen.clear();
	RecordingThread oThread;
	NamedFilter oFirst("first", WM_USER + 1);
	NamedFilter oSecond("second", WM_USER + 2);
	HWND hWnd = MakeWindow();
	ASSERT_NE(static_cast<HWND>(NULL), hWnd);

	oThread.AddMsgFilter(&oFirst);
	oThread.AddMsgFilter(&oSecond);

	PostMessageW(hWnd, WM_USER + 1, 0, 0);   // consumed by the first filter
	PostMessageW(hWnd, WM_USER + 2, 0, 0);   // consumed by the second
	PostMessageW(hWnd, WM_USER + 3, 0, 0);   // dispatched
	// Windows hands out WM_QUIT only once the posted messages are taken, so the three above come
	// first.
	PostQuitMessage(4);

	oThread.Run();

	EXPECT_EQ(4, oThread.Result());
	const std::vector<std::string> vExpected =
	{
		"first 1",
		"first 2", "second 2",
		"first 3", "second 3", "window 3",
	};
	EXPECT_EQ(vExpected, s_vSeen);

	// The filters are destroyed before oThread, being declared after it, so they are taken out
	// while their pointers are still valid.
	oThread.RemoveMsgFilter(&oFirst);
	oThread.RemoveMsgFilter(&oSecond);
	DestroyWindow(hWnd);
}

TEST(MsgThreadTest, ThreadMessagesFromUserUpSkipFiltersAndDispatch)
{
	s_vSeen.clear();
	RecordingThread oThread;
	// With 0 it would consume only WM_NULL, so the messages of this test pass it.
	NamedFilter oFilter("filter", 0);

	oThread.AddMsgFilter(&oFilter);

	PostThreadMessageW(GetCurrentThreadId(), WM_USER + 5, 11, 22);
	PostThreadMessageW(GetCurrentThreadId(), WM_USER - 1, 0, 0);
	PostQuitMessage(0);

	oThread.Run();

	// WM_USER - 1 without a window is no thread message: the filters see it, then it is
	// dispatched (to no window).
	const std::vector<std::string> vExpected = { "thread 5 11 22", "filter -1" };
	EXPECT_EQ(vExpected, s_vSeen);
	EXPECT_EQ(0, oThread.Result());

	oThread.RemoveMsgFilter(&oFilter);
}

TEST(MsgThreadTest, ProcessMsgQueueReportsQuitAndCanPostItAgain)
{
	RecordingThread oThread;

	// A result of 1 stands until a quit message brings its own code.
	EXPECT_EQ(1, oThread.Result());
	EXPECT_TRUE(oThread.ProcessMsgQueue(false));   // nothing waiting

	PostQuitMessage(9);
	EXPECT_FALSE(oThread.ProcessMsgQueue(true));
	EXPECT_EQ(9, oThread.Result());

	// Posted again: the next loop ends at once with the same code.
	RecordingThread oOuter;
	oOuter.Run();
	EXPECT_EQ(9, oOuter.Result());
}

TEST(MsgThreadTest, AddingAFilterTwiceOrRemovingAnUnknownOneIsRefused)
{
	RecordingThread oThread;
	NamedFilter oFilter("filter", WM_USER + 1);

	s_vSeen.clear();
	oThread.AddMsgFilter(&oFilter);

	// Both are programming errors (reported as assertions); the list stays sound.
	Core::ReportHook pfnPrevious = Core::SetReportHook(
		[](int, char*, int* pnReturn) { *pnReturn = 0; return true; });
	oThread.AddMsgFilter(&oFilter);
	NamedFilter oOther("other", 0);
	oThread.RemoveMsgFilter(&oOther);
	Core::SetReportHook(pfnPrevious);

	PostThreadMessageW(GetCurrentThreadId(), WM_USER - 2, 0, 0);
	PostQuitMessage(0);
	oThread.Run();

	// One entry proves both refusals: a second copy in the list would record the message twice,
	// and a wrong removal would leave nothing.
	EXPECT_EQ(std::vector<std::string>{ "filter -2" }, s_vSeen);
	oThread.RemoveMsgFilter(&oFilter);
}
