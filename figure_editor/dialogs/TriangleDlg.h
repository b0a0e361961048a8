// The typed values of a triangle: one side and the two angles at its ends (mode 2), two sides
// and the angle between them (mode 3), or three sides (mode 4), with a diagram of what is given.
#pragma once
#include "platform/afxwin/Dialog.h"

class CTriangleDlg : public CDialog {
    DECLARE_DYNAMIC(CTriangleDlg)
public:
    enum { IDD = 185 };
    static constexpr UINT kMaxSide = 254;
    static constexpr UINT kMaxAngle = 178;
    explicit CTriangleDlg(CWnd* pParent = nullptr);

    void SetMode(int nMode) { m_nMode = nMode; }
    void SetSide1(UINT n) { m_nSide1 = n; }
    void SetSide2(UINT n) { m_nSide2 = n; }
    void SetSide3(UINT n) { m_nSide3 = n; }
    void SetAngle1(UINT n) { m_nAngle1 = n; }
    void SetAngle2(UINT n) { m_nAngle2 = n; }
    int GetMode() const { return m_nMode; }
    UINT GetSide1() const { return m_nSide1; }
    UINT GetSide2() const { return m_nSide2; }
    UINT GetSide3() const { return m_nSide3; }
    UINT GetAngle1() const { return m_nAngle1; }
    UINT GetAngle2() const { return m_nAngle2; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DrawDiagram();
    // Whether the mode's own checks pass; a refusal says why and focuses the field.
    BOOL CheckValues();
    BOOL Uses(UINT nEditID) const;

    UINT m_nSide1 = 20;
    UINT m_nSide2 = 20;
    UINT m_nSide3 = 20;
    UINT m_nAngle1 = 45;
    UINT m_nAngle2 = 45;
    int m_nMode = 0;
};
