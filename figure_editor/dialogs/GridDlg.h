// The single pages of the grid sheet "ｸﾞﾘｯﾄﾞ設定" and the paper sheet "用紙設定": the grid
// spacing in millimetres or in dots, and the drawing area's size in tenths of a millimetre.
#pragma once

#include "platform/afxwin/PropertySheet.h"
#include "platform/win/Rect.h"

class CGridDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CGridDlg)
public:
    enum { IDD = 153 };
    static constexpr UINT kMaxMm = 100, kMaxDots = 1000;
    // What a spacing of 0 becomes in either unit.
    static constexpr UINT kDefaultSpacing = 5;
    CGridDlg();

    // Tenths of a millimetre, shown in whole millimetres; non-zero selects millimetres.
    void SetSpacingMm(int nTenths);
    // Non-zero selects dots.
    void SetSpacingDots(int nDots);
    int GetSpacingMm() const { return (int)m_nMm * 10; }
    int GetSpacingDots() const { return (int)m_nDots; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnMillimetres();
    afx_msg void OnDots();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nMm = 0;
    int m_nUnit = 0;
    UINT m_nDots = 0;
};

class CPageDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CPageDlg)
public:
    enum { IDD = 154 };
    static constexpr UINT kMinSize = 1, kMaxSize = 9999;
    CPageDlg();

    // Tenths of a millimetre.
    void SetSize(int cx, int cy);
    CSize GetSize() const { return CSize((int)m_nWidth, (int)m_nHeight); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UINT m_nWidth = 0;
    UINT m_nHeight = 0;
};
