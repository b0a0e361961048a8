// A static that is a link: blue underlined text on the button face, the hand cursor over it,
// and a click opens its target with the desktop's opener.
#pragma once
#include "platform/afxwin/Static.h"
#include "platform/gdi/GdiObject.h"

class URLStatic : public CStatic {
    DECLARE_DYNAMIC(URLStatic)
public:
    enum { kMaxTarget = 255 };

    URLStatic() = default;
    // The text is the target and the caption.
    virtual void SetLink(const char* pszLink);
    // Ignored when either is null or the target is longer than kMaxTarget.
    virtual void SetLink(const char* pszTarget, const char* pszCaption);
    // The default GUI font, underlined.
    virtual void SetLinkFont();
    // A solid brush of the button face.
    virtual void SetBackgroundBrush();
    virtual void SetNotifyStyle();

    // Attaches to a dialog's static and sets itself up.
    BOOL SubclassLink(UINT nID, CWnd* pParent);
    const char* GetTarget() const { return m_szTarget; }
    // Paints the caption into the control.
    void DrawLink();

protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

    char m_szTarget[kMaxTarget + 1] = "";
    CString m_strCaption;
    CFont m_font;
    CBrush m_brush;
};
