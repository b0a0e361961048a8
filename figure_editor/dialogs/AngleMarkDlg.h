// The angle mark of a triangle's vertex: none, outside or inside, and its radius in millimetres,
// with a diagram of the mark.
#pragma once
#include "platform/afxwin/Dialog.h"

class CAngleMarkDlg : public CDialog {
    DECLARE_DYNAMIC(CAngleMarkDlg)
public:
    enum { IDD = 272 };
    static constexpr UINT kMaxRadius = 50;
    explicit CAngleMarkDlg(CWnd* pParent = nullptr);

    // The figure's mark types: 0 none, 1 inside, 11 outside.
    void SetType(int nType);
    int GetType() const;
    void SetRadius(UINT nRadius) { m_nRadius = nRadius; }
    UINT GetRadius() const { return m_nRadius; }

    BOOL OnInitDialog() override;

    // The radio position: 0 none, 1 outside, 2 inside.
    int m_nPosition = 0;
    UINT m_nRadius = 10;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnPaint();
    afx_msg void OnNone();
    afx_msg void OnSide();
    afx_msg void OnRadiusChange();
    DECLARE_MESSAGE_MAP()

private:
    void DrawDiagram();
    // Radius field shown only while a mark is chosen.
    void ShowRadius(BOOL bShow);
    BOOL m_bInitialising = TRUE;
};
