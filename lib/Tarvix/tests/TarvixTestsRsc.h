// Resource ids of the window-layer test program.
#pragma once

#define IDI_TEST_ICON        1

#define IDD_TEST_DIALOG      100
#define IDD_TEST_CHILD       101

#define IDC_TEST_LIST        1001
#define IDC_TEST_BUTTON      1002
#define IDC_TEST_EDIT        1003

// Windows stores strings in blocks of sixteen ids: 200 to 202 share one block, while 299 falls in
// another.
#define IDS_TEST_SHORT       200
#define IDS_TEST_LONG        201
#define IDS_TEST_EXACT32     202
#define IDS_TEST_MISSING     299

#define IDR_TEST_ACCEL       300
#define IDM_TEST_F5          4005
