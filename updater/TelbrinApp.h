// The updater Telbrin: confirms, checks the installed programs by version and replaces them with
// the newer copies it carries, then reports. It has no window of its own, only message boxes.
#pragma once
#include "platform/afxwin/WinApp.h"
#include "updater/PatchReplacement.h"

// String resources.
#define IDS_PRODUCT_TITLE 100
#define IDS_CONFIRM 101
#define IDS_CONFIRM_CAPTION 102
#define IDS_APPLIED 111
#define IDS_APPLIED_CAPTION 112
#define IDS_INTERRUPTED 113
#define IDS_INTERRUPTED_CAPTION 114
#define IDS_UP_TO_DATE 115
#define IDS_UP_TO_DATE_CAPTION 116
// The text of error code n is IDS_PATCH_ERROR + n.
#define IDS_PATCH_ERROR 120
#define IDS_PATCH_ERROR_CAPTION 130

// What RunPatch ends with.
enum { kPatchApplied = 0, kPatchUpToDate = 1, kPatchInterrupted = 2 };

class CTelbrinApp : public CWinApp {
    DECLARE_DYNAMIC(CTelbrinApp)
public:
    // Runs the whole update; FALSE always, so the program ends.
    BOOL InitInstance() override;

    BOOL IsSilentMode();
    BOOL ConfirmPatch();
    int RunPatch();
    void ShowResult(int nResult);
    void ShowPatchError(int nCode);
};

// kPatchApplied or kPatchUpToDate; a PatchError.
int ApplyPatches();
// 0 to be replaced (the path set), 1 below the minimum, 2 up to date; a PatchError.
int CheckVersions(const CPatchEntry& entry, std::string& path);
