/*
 * Builds a small modal window from a template filled in memory, with a label, OK and Cancel, under
 * the template id it was given.
 */
#include "sheet_editor/document/DialogStandIn.h"

#include "platform/afxwin/Resources.h"

CDialogStandInBase::CDialogStandInBase(UINT nTemplateId, const char* pszClassName, const WCHAR* caption,
                                       CWnd* pParent)
    : CDialog(), m_nTemplateId(nTemplateId), m_pszClassName(pszClassName), m_pszCaption(caption) {
    // The base is built without a parent, so it is set here.
    m_pParentWnd = pParent;
}

BOOL CDialogStandInBase::BeginModal(CWnd* pOwner) {
    CDialogTemplate t;
    t.id = m_nTemplateId;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 186;
    t.cy = 40;
    // Only the pointer was kept, so the caption text must live until this call.
    t.caption = QString::fromUtf16(m_pszCaption);
    CDialogItemTemplate ok;
    ok.cls = "Button";
    ok.text = "OK";
    ok.id = IDOK;
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    ok.x = 74, ok.y = 19, ok.cx = 50, ok.cy = 14;
    // Copies OK's row and size; x becomes 74 + 50 + a gap of 5 = 129.
    CDialogItemTemplate cancel = ok;
    cancel.text = QString::fromUtf8("キャンセル");
    cancel.id = IDCANCEL;
    cancel.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    cancel.x = 129;
    // What the window stands for, inside it as well (the caption belongs to the frame).
    CDialogItemTemplate label;
    label.cls = "Static";
    label.text = t.caption;
    label.style = WS_CHILD | WS_VISIBLE;
    label.x = 7, label.y = 5, label.cx = 172, label.cy = 10;
    t.items = {label, ok, cancel};
    m_bModal = TRUE;
    // A null owner keeps the constructor's parent.
    if (pOwner) m_pParentWnd = pOwner;
    return CreateIndirect(t, m_pParentWnd);
}
