// Resource ids of the installer (Setup.rc and the code).
#pragma once

#define IDI_PROGRAM          2      // the program icon
#define IDA_MAIN             4      // the main window's accelerators
#define IDM_HELP             901    // F1

#define IDD_MAIN             5000   // the options dialog, the main window's client
#define IDD_ABOUT            5001
#define IDD_PROGRESS         5007
#define IDD_CONFLICT         5012

// The options dialog.
#define IDC_INSTALL          1087
#define IDC_CANCEL_SETUP     1088
#define IDC_ABOUT            1089
#define IDC_FOLDER           1090
#define IDC_BROWSE           1091
#define IDC_DESK_ICON        1092
#define IDC_PROG_ICON        1093
#define IDC_NEW_GROUP        1094
#define IDC_OLD_GROUP        1095
#define IDC_GROUP_NAME       1096
#define IDC_GROUPS           1097
#define IDC_ALL_USERS        1100

// The About box.
#define IDC_WEB_LINK         1083
#define IDC_MAIL_LINK        1084
#define IDC_VERSION          1085
#define IDC_LEGAL            1101

// The progress dialog.
#define IDC_PROGRESS_BAR     1080
#define IDC_PROGRESS_TEXT    1081

// The conflict dialog (its answers end it with their ids: IDYES 6, IDNO 7, IDCANCEL 2).
#define IDC_EXISTING_FILE    1101
#define IDC_EXISTING_INFO    1102
#define IDC_SOURCE_FILE      1103
#define IDC_SOURCE_INFO      1104
#define IDC_YES_ALL          8
#define IDC_NO_ALL           9

#ifndef IDC_STATIC
#define IDC_STATIC           (-1)
#endif
