// Command targets and message maps. A message map is a table of entries, each with a small
// function (a captureless lambda written by the macros) that cracks the message and calls the
// member; the table of a class chains to its base class's table.
//
//     class CMyView : public CView {
//         ...
//         afx_msg void OnFileOpen();
//         afx_msg void OnUpdateFileOpen(CCmdUI* pCmdUI);
//         DECLARE_MESSAGE_MAP()
//     };
//     BEGIN_MESSAGE_MAP(CMyView, CView)
//         ON_COMMAND(57601, OnFileOpen)
//         ON_UPDATE_COMMAND_UI(57601, OnUpdateFileOpen)
//         ON_WM_LBUTTONDOWN()
//     END_MESSAGE_MAP()
#pragma once
#include "platform/afx/Object.h"
#include "platform/afx/String.h"
#include "platform/afxwin/WinUser.h"

#define afx_msg

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;

// Command codes of OnCmdMsg: a plain command (also BN_CLICKED), the update pass, or a control
// notification code; a WM_NOTIFY code travels as MAKELONG(code, WM_NOTIFY).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// What a handler of a message map receives and returns.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;     // command or control id
    void* pExtra; // CCmdUI* of the update pass, NMHDR* of a notification
    LRESULT result;
    BOOL handled; // an ON_COMMAND_EX handler may say FALSE: routing goes on
};
typedef void (*AFX_PTHUNK)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND, WM_NOTIFY, a window message, or 0 at the end of the table
    UINT nCode;    // command or notification code
    UINT nID;      // first and last id of the range (0 for window messages)
    UINT nLastID;
    AFX_PTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg instead of calling the handler: who would handle the command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

// Extra of a routed WM_NOTIFY.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        typedef theClass ThisClass;                                                                          \
        typedef baseClass TheBaseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, nullptr }                                                                                  \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

#define QM_THUNK(body)                                                                                       \
    [](CCmdTarget* _t, AFX_MSGCALL& _c) {                                                                    \
        (void)_c;                                                                                            \
        ThisClass* _p = static_cast<ThisClass*>(_t);                                                         \
        body;                                                                                                \
    }
#define QM_ENTRY(msg, code, id, last, body)                                                                  \
    {(UINT)(msg), (UINT)(code), (UINT)(id), (UINT)(last), QM_THUNK(body)},

// Commands and the update pass.
#define ON_COMMAND(id, memberFxn) QM_ENTRY(WM_COMMAND, CN_COMMAND, id, id, _p->memberFxn())
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    QM_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, _p->memberFxn(_c.nID))
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    QM_ENTRY(WM_COMMAND, CN_COMMAND, id, id, _c.handled = _p->memberFxn(_c.nID))
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                           \
    QM_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, _c.handled = _p->memberFxn(_c.nID))
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    QM_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, _p->memberFxn(static_cast<CCmdUI*>(_c.pExtra)))
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    QM_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, _p->memberFxn(static_cast<CCmdUI*>(_c.pExtra)))

// Control notifications through WM_COMMAND.
#define ON_CONTROL(code, id, memberFxn) QM_ENTRY(WM_COMMAND, (WORD)(code), id, id, _p->memberFxn())
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                        \
    QM_ENTRY(WM_COMMAND, (WORD)(code), id, idLast, _p->memberFxn(_c.nID))
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// Notifications through WM_NOTIFY: void memberFxn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                                       \
    QM_ENTRY(WM_NOTIFY, (WORD)(code), id, id, _p->memberFxn(static_cast<NMHDR*>(_c.pExtra), &_c.result))
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                         \
    QM_ENTRY(WM_NOTIFY, (WORD)(code), id, idLast,                                                            \
             _p->memberFxn(_c.nID, static_cast<NMHDR*>(_c.pExtra), &_c.result))
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                    \
    QM_ENTRY(WM_NOTIFY, (WORD)(code), id, id,                                                                \
             _c.handled = _p->memberFxn(_c.nID, static_cast<NMHDR*>(_c.pExtra), &_c.result))

// Notifications reflected back to the control that sent them.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                  \
    QM_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, _p->memberFxn())
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                               \
    QM_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, _c.handled = _p->memberFxn())
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                   \
    QM_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0,                                                \
             _p->memberFxn(reinterpret_cast<NMHDR*>(_c.lParam), &_c.result))

// Any message: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                                       \
    QM_ENTRY(message, 0, 0, 0, _c.result = _p->memberFxn(_c.wParam, _c.lParam))

// The window messages with their cracked arguments.
#define QM_WM(msg, body) QM_ENTRY(msg, 0, 0, 0, body)
#define QM_PT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))
#define ON_WM_CREATE() QM_WM(WM_CREATE, _c.result = _p->OnCreate(reinterpret_cast<LPCREATESTRUCT>(_c.lParam)))
#define ON_WM_DESTROY() QM_WM(WM_DESTROY, _p->OnDestroy())
#define ON_WM_NCDESTROY() QM_WM(WM_NCDESTROY, _p->OnNcDestroy())
#define ON_WM_CLOSE() QM_WM(WM_CLOSE, _p->OnClose())
#define ON_WM_PAINT() QM_WM(WM_PAINT, _p->OnPaint())
#define ON_WM_ERASEBKGND()                                                                                   \
    QM_WM(WM_ERASEBKGND, _c.result = _p->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(_c.wParam))))
#define ON_WM_SIZE()                                                                                         \
    QM_WM(WM_SIZE, _p->OnSize((UINT)_c.wParam, (short)LOWORD(_c.lParam), (short)HIWORD(_c.lParam)))
#define ON_WM_MOVE() QM_WM(WM_MOVE, _p->OnMove((short)LOWORD(_c.lParam), (short)HIWORD(_c.lParam)))
#define ON_WM_SHOWWINDOW() QM_WM(WM_SHOWWINDOW, _p->OnShowWindow((BOOL)_c.wParam, (UINT)_c.lParam))
#define ON_WM_ENABLE() QM_WM(WM_ENABLE, _p->OnEnable((BOOL)_c.wParam))
#define ON_WM_ACTIVATE()                                                                                     \
    QM_WM(WM_ACTIVATE,                                                                                       \
          _p->OnActivate(LOWORD(_c.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam)),             \
                         (BOOL)HIWORD(_c.wParam)))
#define ON_WM_SETFOCUS()                                                                                     \
    QM_WM(WM_SETFOCUS, _p->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam))))
#define ON_WM_KILLFOCUS()                                                                                    \
    QM_WM(WM_KILLFOCUS, _p->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam))))
#define ON_WM_TIMER() QM_WM(WM_TIMER, _p->OnTimer((UINT_PTR)_c.wParam))
#define ON_WM_KEYDOWN()                                                                                      \
    QM_WM(WM_KEYDOWN, _p->OnKeyDown((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)))
#define ON_WM_KEYUP() QM_WM(WM_KEYUP, _p->OnKeyUp((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)))
#define ON_WM_CHAR() QM_WM(WM_CHAR, _p->OnChar((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)))
#define ON_WM_SYSKEYDOWN()                                                                                   \
    QM_WM(WM_SYSKEYDOWN, _p->OnSysKeyDown((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)))
#define ON_WM_SYSCHAR()                                                                                      \
    QM_WM(WM_SYSCHAR, _p->OnSysChar((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)))
#define ON_WM_MOUSEMOVE() QM_WM(WM_MOUSEMOVE, _p->OnMouseMove((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_LBUTTONDOWN() QM_WM(WM_LBUTTONDOWN, _p->OnLButtonDown((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_LBUTTONUP() QM_WM(WM_LBUTTONUP, _p->OnLButtonUp((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_LBUTTONDBLCLK() QM_WM(WM_LBUTTONDBLCLK, _p->OnLButtonDblClk((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_RBUTTONDOWN() QM_WM(WM_RBUTTONDOWN, _p->OnRButtonDown((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_RBUTTONUP() QM_WM(WM_RBUTTONUP, _p->OnRButtonUp((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_RBUTTONDBLCLK() QM_WM(WM_RBUTTONDBLCLK, _p->OnRButtonDblClk((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_MBUTTONDOWN() QM_WM(WM_MBUTTONDOWN, _p->OnMButtonDown((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_MBUTTONUP() QM_WM(WM_MBUTTONUP, _p->OnMButtonUp((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_MOUSEWHEEL()                                                                                   \
    QM_WM(WM_MOUSEWHEEL,                                                                                     \
          _c.result = _p->OnMouseWheel(LOWORD(_c.wParam), (short)HIWORD(_c.wParam), QM_PT(_c.lParam)))
#define ON_WM_MOUSEHOVER() QM_WM(WM_MOUSEHOVER, _p->OnMouseHover((UINT)_c.wParam, QM_PT(_c.lParam)))
#define ON_WM_MOUSELEAVE() QM_WM(WM_MOUSELEAVE, _p->OnMouseLeave())
#define ON_WM_MOUSEACTIVATE()                                                                                \
    QM_WM(WM_MOUSEACTIVATE,                                                                                  \
          _c.result = _p->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam)),               \
                                          LOWORD(_c.lParam), HIWORD(_c.lParam)))
#define ON_WM_CAPTURECHANGED()                                                                               \
    QM_WM(WM_CAPTURECHANGED, _p->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam))))
#define ON_WM_SETCURSOR()                                                                                    \
    QM_WM(WM_SETCURSOR, _c.result = _p->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam)),     \
                                                    LOWORD(_c.lParam), HIWORD(_c.lParam)))
#define ON_WM_CONTEXTMENU()                                                                                  \
    QM_WM(WM_CONTEXTMENU,                                                                                    \
          _p->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam)), QM_PT(_c.lParam)))
#define ON_WM_HSCROLL()                                                                                      \
    QM_WM(WM_HSCROLL,                                                                                        \
          _p->OnHScroll(LOWORD(_c.wParam), HIWORD(_c.wParam),                                                \
                        static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam)))))
#define ON_WM_VSCROLL()                                                                                      \
    QM_WM(WM_VSCROLL,                                                                                        \
          _p->OnVScroll(LOWORD(_c.wParam), HIWORD(_c.wParam),                                                \
                        static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam)))))
#define ON_WM_DRAWITEM()                                                                                     \
    QM_WM(WM_DRAWITEM, _p->OnDrawItem((int)_c.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(_c.lParam)))
#define ON_WM_MEASUREITEM()                                                                                  \
    QM_WM(WM_MEASUREITEM, _p->OnMeasureItem((int)_c.wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(_c.lParam)))
#define ON_WM_SYSCOLORCHANGE() QM_WM(WM_SYSCOLORCHANGE, _p->OnSysColorChange())
#define ON_WM_GETMINMAXINFO()                                                                                \
    QM_WM(WM_GETMINMAXINFO, _p->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(_c.lParam)))
#define ON_WM_DROPFILES() QM_WM(WM_DROPFILES, _p->OnDropFiles(reinterpret_cast<HDROP>(_c.wParam)))
#define ON_WM_INITMENUPOPUP()                                                                                \
    QM_WM(WM_INITMENUPOPUP, _p->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(_c.wParam)),       \
                                                LOWORD(_c.lParam), (BOOL)HIWORD(_c.lParam)))

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command, an update request or a notification to its handler in this target's
    // message map; TRUE when one took it. With pHandlerInfo the handler is only looked up.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor for the length of a busy operation.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The entry of this target's maps for a window message, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT nCode, UINT nID) const;

    DECLARE_MESSAGE_MAP()
};

// The wait cursor while the object lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows it again after something (a message box) took it away.
    void Restore();
};

// Runs one entry's handler for a command, update request or notification.
BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* pEntry,
                       void* pExtra);

// The state an update handler sets for one command. The base class records the state; menus,
// toolbars and the like derive to show it.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target for the state. When no update handler set the enable state and
    // bDisableIfNoHndler is TRUE, the item is enabled exactly when the command has a handler.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// An update request whose answers stay readable: what the bars and the tests look at.
class CCmdUIState : public CCmdUI {
public:
    explicit CCmdUIState(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;

    BOOL m_bEnabled = FALSE;
    int m_nCheck = 0;
    BOOL m_bRadio = FALSE;
    BOOL m_bTextSet = FALSE;
    CString m_strText;
};

// Runs the update pass for one command against a target and gives the resulting state.
CCmdUIState AfxQueryCommandState(CCmdTarget* pTarget, UINT nID, BOOL bDisableIfNoHndler = TRUE);
