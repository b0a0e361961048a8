/*
 * Finds and runs the handlers that message maps declare for commands, update requests and control
 * notifications. OnCmdMsg splits the code, FindMessageEntry searches the maps from the most
 * derived class to its bases, and AfxDispatchCmdMsg runs the thunk found. The update pass takes
 * the same route with a CCmdUI as the extra. Wait-cursor calls go to the application object, or to
 * a global function when there is none.
 */
#include "platform/afxwin/CmdTarget.h"

#include "platform/afxwin/WinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

// The first match wins, so a derived class's entry hides its base's. Both ends of the id range
// count.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT nCode, UINT nID) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage; ++e) {
            if (e->nMessage != message || e->nCode != nCode) continue;
            if (nID >= e->nID && nID <= e->nLastID) return e;
        }
    }
    return nullptr;
}

BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* pEntry,
                       void* pExtra) {
    // handled starts TRUE, so a thunk that does not set it, such as ON_COMMAND's, ends the
    // routing.
    AFX_MSGCALL call{pEntry->nMessage, 0, 0, nID, pExtra, 0, TRUE};
    if (pEntry->nMessage == WM_NOTIFY) {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        // The notification thunks cast pExtra straight to NMHDR*, so the AFX_NOTIFY wrapper comes
        // off first.
        call.pExtra = notify->pNMHDR;
        pEntry->pfn(pTarget, call);
        if (notify->pResult) *notify->pResult = call.result;
        return call.handled;
    }
    (void)nCode;
    pEntry->pfn(pTarget, call);
    return call.handled;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT message = WM_COMMAND;
    UINT code = (UINT)nCode;
    // MAKELONG(5, WM_NOTIFY) becomes message WM_NOTIFY with code 5. CN_UPDATE_COMMAND_UI must keep
    // all 32 bits, or it would not match its map entry.
    if ((UINT)nCode != CN_UPDATE_COMMAND_UI && HIWORD(nCode) == WM_NOTIFY) {
        message = WM_NOTIFY;
        code = LOWORD(nCode);
    } else if ((UINT)nCode != CN_UPDATE_COMMAND_UI) {
        code = LOWORD(nCode);
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, code, nID);
    if (!e) return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = e;
        return TRUE;
    }
    return AfxDispatchCmdMsg(this, nID, nCode, e, pExtra);
}

static void DoWaitCursor(int nCode) {
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(nCode);
    else
        AfxDoWaitCursor(nCode);
}
void CCmdTarget::BeginWaitCursor() {
    DoWaitCursor(1);
}
void CCmdTarget::EndWaitCursor() {
    DoWaitCursor(-1);
}
void CCmdTarget::RestoreWaitCursor() {
    DoWaitCursor(0);
}
CWaitCursor::CWaitCursor() {
    DoWaitCursor(1);
}
CWaitCursor::~CWaitCursor() {
    DoWaitCursor(-1);
}
void CWaitCursor::Restore() {
    DoWaitCursor(0);
}

void CCmdUI::Enable(BOOL) {
    m_bEnableChanged = TRUE;
}
void CCmdUI::SetCheck(int) {}
void CCmdUI::SetRadio(BOOL bOn) {
    SetCheck(bOn ? 1 : 0);
}
void CCmdUI::SetText(LPCTSTR) {}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (!pTarget) return FALSE;
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Passing info makes this a lookup: the command itself does not run.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return bResult;
}

void CCmdUIState::Enable(BOOL bOn) {
    // The base call sets m_bEnableChanged; without it DoUpdate would overwrite the handler's
    // answer.
    CCmdUI::Enable(bOn);
    m_bEnabled = bOn ? TRUE : FALSE;
}
void CCmdUIState::SetCheck(int nCheck) {
    m_nCheck = nCheck;
    m_bRadio = FALSE;
}
// Does not go through SetCheck, which would clear m_bRadio.
void CCmdUIState::SetRadio(BOOL bOn) {
    m_nCheck = bOn ? 1 : 0;
    m_bRadio = TRUE;
}
void CCmdUIState::SetText(LPCTSTR lpszText) {
    m_bTextSet = TRUE;
    m_strText = lpszText;
}

CCmdUIState AfxQueryCommandState(CCmdTarget* pTarget, UINT nID, BOOL bDisableIfNoHndler) {
    CCmdUIState state(nID);
    state.DoUpdate(pTarget, bDisableIfNoHndler);
    return state;
}
