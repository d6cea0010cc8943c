// Resource ids of the control and bar tests.
#pragma once

// CCtrlDialog ties the eleven ids from 3010 to 3020 to its member objects in its CTRL table, so a
// control added to the dialog needs an entry there as well as an id here.
#define IDD_CTRL_DIALOG      3000

#define IDC_CTRL_EDIT        3010
#define IDC_CTRL_COMBO       3011
#define IDC_CTRL_LIST        3012
#define IDC_CTRL_BUTTON      3013
#define IDC_CTRL_CHECK       3014
#define IDC_CTRL_LABEL       3015
#define IDC_CTRL_URL         3016
#define IDC_CTRL_LISTVIEW    3017
#define IDC_CTRL_TABS        3018
#define IDC_CTRL_PAGE1       3019
#define IDC_CTRL_PAGE2       3020

#define IDM_CTRL_MENU        3001
#define IDA_CTRL_ACCEL       3002
#define IDB_CTRL_STRIP       3003
#define IDI_CTRL_ICON        1      // the test program's icon (TarvixTests.rc)
#define IDM_CTRL_MRU_MENU    3005

#define ID_CMD_CONNECT       3101
#define ID_CMD_DISCONNECT    3102
#define ID_CMD_EXECUTE       3103
#define ID_CMD_LONGTIP       3104
// ID_CMD_EXIT stays out of CTestCmds::s_aTable: a test sends it and expects that nothing runs.
#define ID_CMD_EXIT          3105
#define ID_CMD_COPY          3201
#define ID_CMD_MRU_FIRST     3301
#define ID_CMD_MRU_SECOND    3302
#define ID_CMD_MRU_THIRD     3303
