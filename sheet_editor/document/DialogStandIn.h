// Stands in for one of the shell's dialogs until it is part of the program: a modal window with
// the dialog's caption and its OK and Cancel buttons that carries the values the document
// exchanges with the dialog. It runs through the UI services like the dialog it replaces and
// answers to the dialog's class name, so that a script can set its values.
#pragma once
#include "platform/afxwin/Dialog.h"

class CDialogStandInBase : public CDialog {
public:
    CDialogStandInBase(UINT nTemplateId, const char* pszClassName, const WCHAR* caption, CWnd* pParent);
    BOOL BeginModal(CWnd* pOwner) override;
    const char* GetModalClassName() const override { return m_pszClassName; }

private:
    UINT m_nTemplateId;
    const char* m_pszClassName;
    const WCHAR* m_pszCaption;
};

template <class T> class CDialogStandIn : public CDialogStandInBase {
public:
    CDialogStandIn(UINT nTemplateId, const char* pszClassName, const WCHAR* caption, T& values, CWnd* pParent)
        : CDialogStandInBase(nTemplateId, pszClassName, caption, pParent), m_values(values) {}
    T& m_values;
};

// The values a script sets on a stand-in; null when the window is not one for them.
template <class T> T* StandInValues(CWnd& window) {
    auto* standIn = dynamic_cast<CDialogStandIn<T>*>(&window);
    return standIn ? &standIn->m_values : nullptr;
}
