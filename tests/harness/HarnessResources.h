// Resource identifiers of the harness's own dialog and strings.
#pragma once
#define IDD_HARNESS 100
#define IDC_HARNESS_EDIT 101
#define IDS_HARNESS_HELLO 200
