// What the main frame keeps in the application object, because the profile is read before the
// frame exists and written after it is gone: the menu tables, the window placement, the title
// and the batch conversion. The application class implements the host.
#pragma once
#include "gui/MenuCaptionTable.h"
#include "gui/MenuIconTable.h"
#include "platform/afxwin/AfxWin.h"

struct CMainFrameState {
    CMenuIconTable menuIcons;
    CMenuCaptionTable menuCaptions;
    BOOL maximized = FALSE; // "Options" / "Maximized"
    CRect initialRect;      // "Options" / "InitialRect", screen pixels; empty: the system places it
    CString title = CString(u"Lumvik　数学 - 問題作成エディタ");
};

class CMainFrameHost {
public:
    virtual ~CMainFrameHost() = default;
    virtual CMainFrameState& GetMainFrameState() = 0;
    // Exports the document for a batch run (Word or Ichitaro) to the output path of the command
    // line; the frame closes the program afterwards whatever happens.
    virtual void RunBatchExport(CDocument* pDoc, BOOL word) = 0;
};
