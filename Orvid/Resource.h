// Resource and command identifiers of the query tool (read by the resource compiler and the code).
#pragma once

// Icons, menus, accelerators, bitmaps.
#define IDI_ORVID				2
#define IDR_MAINMENU			3
#define IDR_ACCELERATORS		4
#define IDB_COMMANDS			5
#define IDR_ROWDATAMENU			6
#define IDR_GRIDMENU			125

// Dialogs.
#define IDD_MANAGE_DATABASES	126
#define IDD_MAIN				5000
#define IDD_ABOUT				5001
#define IDD_CONNECT				5002
#define IDD_OPTIONS				5003
#define IDD_ROW_DATA			5004
#define IDD_CONFIGURE_CONNECTION	5005
#define IDD_SELECT_DSN			5006
#define IDD_SELECT_DRIVER		5007
#define IDD_FIND				5008
#define IDD_PARAMETERS			5009
#define IDD_EXECUTING			5010
#define IDD_COLUMNS				5011
#define IDD_HISTORY				5012

// Commands: Database menu.
#define ID_DB_CONNECT			101
#define ID_DB_DISCONNECT		102
#define ID_DB_MANAGE			103
#define ID_DB_MRU_FIRST			104
#define ID_DB_MRU_LAST			108
#define ID_DB_EXIT				110

// Commands: Query menu.
#define ID_QUERY_NEW			201
#define ID_QUERY_OPEN			202
#define ID_QUERY_SAVE			203
#define ID_QUERY_SAVEAS			204
#define ID_QUERY_PRINT			205

// Commands: Execute menu; the scripts of the open connection's folder follow from 305.
#define ID_EXEC_CURRENT			301
#define ID_EXEC_FILE			302
#define ID_EXEC_SCRIPT_FIRST	305
#define ID_EXEC_SCRIPT_LAST		399

// Commands: Results menu.
#define ID_RESULTS_FIND			401
#define ID_RESULTS_FINDNEXT		402
#define ID_RESULTS_SAVE			403
#define ID_RESULTS_PRINT		404
#define ID_RESULTS_COPYALL		405

// Commands: Tools, Window and Help menus.
#define ID_TOOLS_OPTIONS		701
#define ID_TOOLS_TABLES			702
#define ID_TOOLS_COLUMNS		703
#define ID_TOOLS_HISTORY		704
#define ID_WINDOW_QUERY			801
#define ID_WINDOW_RESULTS		802
#define ID_HELP_CONTENTS		901
#define ID_HELP_ABOUT			902

// Hints of the pop-up menus (string resources).
#define IDS_DATABASE_MENU		100
#define IDS_QUERY_MENU			200
#define IDS_EXECUTE_MENU		300
#define IDS_RESULTS_MENU		400
#define IDS_TOOLS_MENU			700
#define IDS_WINDOW_MENU			800
#define IDS_HELP_MENU			900

// Commands of the results grid's menu and of the Row Data dialog's menu.
#define ID_GRID_COPY_COLUMN		143
#define ID_GRID_COPY_VALUE		144
#define ID_ROWDATA_COPY_COLUMN	1001
#define ID_ROWDATA_COPY_VALUE	1002

// The main window's status bar.
#define IDC_STATUS_BAR			101

// Controls of the main dialog.
#define IDC_TABS				1058
#define IDC_EDITOR				1059
#define IDC_GRID				1060

// Controls of the Open Database dialog.
#define IDC_CONNECT_DATABASE	1064
#define IDC_CONNECT_MANAGE		1096
#define IDC_LOGIN				1062
#define IDC_PASSWORD			1063

// Controls of the Manage Databases dialog.
#define IDC_MANAGE_LIST			1092
#define IDC_MANAGE_ADD			1065
#define IDC_MANAGE_EDIT			1066
#define IDC_MANAGE_DELETE		1095

// Controls of the Configure Connection dialog.
#define IDC_CFG_NAME			1066
#define IDC_CFG_DSN				1067
#define IDC_CFG_DSN_BROWSE		1068
#define IDC_CFG_DRIVER			1069
#define IDC_CFG_DRIVER_BROWSE	1070
#define IDC_CFG_SERVER			1071
#define IDC_CFG_SERVER_BROWSE	1076
#define IDC_CFG_DATABASE		1064
#define IDC_CFG_FILE			1072
#define IDC_CFG_FILE_BROWSE		1073
#define IDC_CFG_LOGIN			1062
#define IDC_CFG_SCRIPTS			1074
#define IDC_CFG_SCRIPTS_BROWSE	1075
#define IDC_CFG_SECURITY		1077

// Controls of the Select DSN and Select Driver dialogs.
#define IDC_DSN_LIST			1068
#define IDC_DRIVER_LIST			1070

// Controls of the Options dialog.
#define IDC_MIN_WIDTH			1062
#define IDC_MAX_WIDTH			1063
#define IDC_NULL_VALUE			1064
#define IDC_GRIDLINES			1091
#define IDC_KEEP_HISTORY		1093

// Controls of the About dialog.
#define IDC_ABOUT_VERSION		1085
#define IDC_ABOUT_LEGAL			1086

// Controls of the Find dialog, the Row Data dialog and the Columns dialog.
#define IDC_FIND_VALUE			1070
#define IDC_ROW_LIST			1060
#define IDC_COLUMNS_TABLE		1071

// Controls of the Query Parameters dialog: one label and one edit box per parameter.
#define IDC_PARAM_EDIT_FIRST	2000
#define IDC_PARAM_LABEL_FIRST	2500

// The query editor: the Go To Line command and dialog, and the editor's options.
#define ID_QUERY_GOTOLINE		206
#define IDD_GOTO_LINE			5020
#define IDC_GOTO_LINE_NUMBER	1120
#define IDC_GOTO_LINE_LABEL		1121
#define IDC_EDITOR_COLOURS		1122
#define IDC_EDITOR_LINENUMBERS	1123

// Controls of the Executing dialog.
#define IDC_EXEC_ROWS			1101
#define IDC_EXEC_TIME			1102

// Controls of the History dialog.
#define IDC_HISTORY_SEARCH		1110
#define IDC_HISTORY_THIS_CONNECTION	1111
#define IDC_HISTORY_LIST		1112
#define IDC_HISTORY_DELETE		1113
#define IDC_HISTORY_CLEAR		1114
#define IDC_HISTORY_COUNT		1115
