// The pages "スタイル" of the science figures: the arms of the three signs and of the two
// benzene rings, one check box beside each arm over a preview that follows the boxes. Each
// template holds two layouts side by side; the page shows the one of its figure.
#pragma once

#include "platform/afxwin/PropertySheet.h"
#include "platform/win/Rect.h"

class CDC;

class CSciencePage : public CPropertyPage {
    DECLARE_DYNAMIC(CSciencePage)
public:
    static constexpr int kMaxArms = 9;
    static constexpr COLORREF kPreviewBackground = 0xEAEAEA;
    // One layout: the subkinds it serves, its preview frame, its arm boxes and its flip box.
    struct Layout {
        int nFirstSubkind, nLastSubkind;
        UINT nFrame;
        int nArms;
        UINT nArmBoxes[kMaxArms];
        UINT nFlipBox;
    };

    void SetSubkind(int nSubkind) { m_nSubkind = nSubkind; }
    int GetSubkind() const { return m_nSubkind; }
    // Arm n of the current layout; other arms and other subkinds are ignored (and read as 0).
    void SetArm(int n, BOOL bOn);
    BOOL GetArm(int n) const;

    // The preview of the current layout at the rectangle, through a bitmap drawn at the figures'
    // mapping: the grey ground, then the figure in the rectangle with a thin black pen and a
    // white brush. The flip is never shown.
    void DrawPreview(CDC* pDC, const CRect& rc);

    BOOL OnInitDialog() override;

protected:
    CSciencePage(UINT nIDTemplate, const Layout* pLayouts);
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnArm(UINT nID);
    DECLARE_MESSAGE_MAP()

    // The preview of the current layout drawn again in its frame.
    void RefreshPreview();

    // 0 or 1, or -1 for a subkind neither layout serves.
    int LayoutIndex() const;

    const Layout* m_pLayouts;
    int m_nSubkind = 0;
    int m_bArm[2][kMaxArms];
    int m_bFlip[2] = {0, 0};
};

// Sign 1 (subkind 1), and signs 2 and 3, which share their four boxes.
class CSignDlg : public CSciencePage {
    DECLARE_DYNCREATE(CSignDlg)
public:
    enum { IDD = 156 };
    CSignDlg();
};

// Benzene ring 1 (subkind 4, flipped left to right) and ring 2 (subkind 5, upside down).
class CBenzeneDlg : public CSciencePage {
    DECLARE_DYNCREATE(CBenzeneDlg)
public:
    enum { IDD = 155 };
    CBenzeneDlg();

    // The flip of the current ring; 0 for other subkinds.
    void SetFlip(BOOL bOn);
    BOOL GetFlip() const;
};
