// The wizard bars' picture buttons: normal, hover, pressed, marked and disabled pictures of one
// size, a cursor of their own, and a marked state that disables the button when asked to. The
// hover tracking is the shared one of gui/controls.
#pragma once
#include "gui/controls/HoverTrackButton.h"
#include "platform/gdi/GdiObject.h"

// A button's pictures, in the order the bars give them.
struct HOVER_BUTTON_BITMAPS {
    int nCursor;      // cursor resource over the button; 0: the default cursor
    int nNormal;      // bitmap ids; 0 takes the default of each getter
    int nHover;       // 0: the normal one
    int nPressed;     // 0: the hover one
    int nMarked;      // 0: the normal one
    int nDisabled;    // 0: the normal one
    int nAutoDisable; // 1: a marked button is disabled
};

class CHoverBitmapButton : public CHoverTrackButton {
public:
    enum Picture { kNormal, kHover, kPressed, kMarked, kDisabled, kPictureCount };
    // Owner-drawn, bitmap and notify.
    enum { kButtonStyle = 0x408b };

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    virtual BOOL Init(const HOVER_BUTTON_BITMAPS& spec);
    virtual BOOL SetBitmaps(const HOVER_BUTTON_BITMAPS& spec);
    virtual void SetMarked(BOOL bMarked);
    virtual void SetAutoDisable(BOOL bAutoDisable) { m_Spec.nAutoDisable = bAutoDisable ? 1 : 0; }
    virtual void Enable(BOOL bEnable);
    virtual int GetNormalId() const { return m_Spec.nNormal; }
    virtual int GetHoverId() const { return m_Spec.nHover ? m_Spec.nHover : GetNormalId(); }
    virtual int GetPressedId() const { return m_Spec.nPressed ? m_Spec.nPressed : GetHoverId(); }
    virtual int GetMarkedId() const { return m_Spec.nMarked ? m_Spec.nMarked : GetNormalId(); }
    virtual int GetDisabledId() const { return m_Spec.nDisabled ? m_Spec.nDisabled : GetNormalId(); }
    // The picture for a drawing state (ODS_ flags).
    virtual Picture SelectBitmap(UINT itemState) const;
    virtual BOOL LoadAllBitmaps();
    virtual BOOL HaveSameSize();
    virtual void DeleteAllBitmaps();

    BOOL IsMarked() const { return m_bMarked; }
    const HOVER_BUTTON_BITMAPS& GetSpec() const { return m_Spec; }
    // The id of the picture drawn last (for the tests' eyes: which picture shows).
    int GetDrawnId() const { return m_nDrawnId; }

protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    HOVER_BUTTON_BITMAPS m_Spec{};
    CBitmap m_Pictures[kPictureCount];
    BOOL m_bMarked = FALSE;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nDrawnId = 0;
};
