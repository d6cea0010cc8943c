// The clipboard, the registry and private-profile ini files are the real Wine ones.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The clipboard is one for every process on the display: like the clipboard tests of the window
// library, this one holds their lock (a named mutex of the Wine session) while it uses it.
class ClipboardTestLock {
 public:
	// When another process already holds a mutex of this name, CreateMutexW opens that one. FALSE
	// leaves it unowned, so ownership comes only from the wait below.
	ClipboardTestLock() : mutex_(CreateMutexW(nullptr, FALSE, L"OrvidTestClipboardLock")) {
		if (mutex_ != nullptr) WaitForSingleObject(mutex_, 60000);
	}
	~ClipboardTestLock() {
		if (mutex_ != nullptr) {
			ReleaseMutex(mutex_);
			CloseHandle(mutex_);
		}
	}
	// A copy would release and close the same handle a second time.
	ClipboardTestLock(const ClipboardTestLock&) = delete;
	ClipboardTestLock& operator=(const ClipboardTestLock&) = delete;

 private:
	HANDLE mutex_;
};

TEST(SystemSmoke, ClipboardRoundTripsUnicodeText) {
	ClipboardTestLock lock;
	// The clipboard needs a real owner window: after EmptyClipboard with a null owner,
	// SetClipboardData fails.
	HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(nullptr, owner);
	const std::wstring text = L"clip \u00e9\u20ac\r\nline 2";

	ASSERT_TRUE(OpenClipboard(owner));
	EmptyClipboard();
	// Clipboard memory must be movable, and the size counts the terminating zero, by which the
	// reader finds the end of the text.
	HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
	ASSERT_NE(nullptr, mem);
	memcpy(GlobalLock(mem), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
	GlobalUnlock(mem);
	// Once this succeeds the system owns the block, so the test does not free it.
	ASSERT_NE(nullptr, SetClipboardData(CF_UNICODETEXT, mem));
	CloseClipboard();

	ASSERT_TRUE(OpenClipboard(owner));
	HANDLE data = GetClipboardData(CF_UNICODETEXT);
	ASSERT_NE(nullptr, data);
	// The handle still belongs to the clipboard, so the text is copied out before the clipboard
	// closes.
	std::wstring back(static_cast<const wchar_t*>(GlobalLock(data)));
	GlobalUnlock(data);
	CloseClipboard();
	DestroyWindow(owner);
	EXPECT_EQ(text, back);
}

TEST(SystemSmoke, RegistryRoundTripsStringsAndNumbers) {
	const wchar_t* path = L"Software\\OrvidHarness\\Smoke";
	HKEY key = nullptr;
	ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
																					 nullptr));
	const std::wstring value = L"value \u20ac";
	DWORD number = 4711;
	// The registry counts bytes including the terminator: 7 characters and the zero make 8 * 2 =
	// 16.
	EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
																					(value.size() + 1) * sizeof(wchar_t)));
	EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4));
	RegCloseKey(key);

	wchar_t text[64] = {};
	DWORD size = sizeof(text);
	EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, path, L"Text", RRF_RT_REG_SZ, nullptr, text, &size));
	DWORD back = 0;
	// The call before left the text's byte count here, so the size is set again for the DWORD.
	size = sizeof(back);
	EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, path, L"Number", RRF_RT_REG_DWORD, nullptr, &back, &size));
	EXPECT_EQ(value, text);
	EXPECT_EQ(4711u, back);
	// Removes the parent key with everything below it, so the next run starts without old values.
	EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\OrvidHarness"));
}

TEST(SystemSmoke, IniFileRoundTripsThroughPrivateProfileFunctions) {
	wchar_t folder[MAX_PATH] = {};
	ASSERT_NE(0u, GetTempPathW(MAX_PATH, folder));
	std::wstring file = std::wstring(folder) + L"orvid-harness-smoke.ini";
	// A file left by an interrupted run could supply old entries. Usually there is none, so the
	// result is not checked.
	DeleteFileW(file.c_str());

	ASSERT_TRUE(WritePrivateProfileStringW(L"Main", L"Name", L"Caf\u00e9", file.c_str()));
	ASSERT_TRUE(WritePrivateProfileStringW(L"Main", L"Count", L"3", file.c_str()));
	wchar_t value[64] = {};
	GetPrivateProfileStringW(L"Main", L"Name", L"", value, 64, file.c_str());
	EXPECT_STREQ(L"Caf\u00e9", value);
	EXPECT_EQ(3u, GetPrivateProfileIntW(L"Main", L"Count", 0, file.c_str()));
	// The buffer still holds the name read above, so finding the fallback shows that the default
	// was really written.
	GetPrivateProfileStringW(L"Main", L"Missing", L"fallback", value, 64, file.c_str());
	EXPECT_STREQ(L"fallback", value);
	EXPECT_TRUE(DeleteFileW(file.c_str()));
}

}  // namespace
