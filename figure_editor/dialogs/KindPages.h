// The format sheet's pages for particular figure kinds: the number line's scale, the lattice,
// the regular polygon's corners, the fixed aspect ratio of a box and the spring. Their values
// are plain members exchanged with the controls and checked against their ranges.
#pragma once

#include "figure_editor/controls/DigitEdit.h"
#include "platform/afxwin/PropertySheet.h"

class CScaleDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CScaleDlg)
public:
    enum { IDD = 139 };
    static constexpr int kMinValue = -999, kMaxValue = 999, kMaxInterval = 999;
    CScaleDlg();

    void SetMain(int n) { m_nMain = n; }
    void SetLabel(int n) { m_nLabel = n; }
    void SetSub(int n) { m_nSub = n; }
    void SetMin(int n) { m_nMin = n; }
    void SetMax(int n) { m_nMax = n; }
    void SetMainInterval(int n) { m_nMainInterval = n; }
    void SetSubInterval(int n) { m_nSubInterval = n; }
    void SetReversed(int b) { m_nReversed = b; }
    int GetMain() const { return m_nMain; }
    int GetLabel() const { return m_nLabel; }
    int GetSub() const { return m_nSub; }
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    int GetMainInterval() const { return m_nMainInterval; }
    int GetSubInterval() const { return m_nSubInterval; }
    int GetReversed() const { return m_nReversed; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nReversed = 0;
    int m_nMain = 1;
    int m_nSub = 1;
    int m_nLabel = 2;
    int m_nMax = 10;
    int m_nMin = -10;
    int m_nMainInterval = 5;
    int m_nSubInterval = 1;
};

class CLatticeDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CLatticeDlg)
public:
    enum { IDD = 138 };
    static constexpr int kMinCount = 1, kMaxCount = 99;
    CLatticeDlg();

    void SetColumns(int n) { m_nColumns = n; }
    void SetRows(int n) { m_nRows = n; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nColumns = 5;
    int m_nRows = 3;
};

class CPolygonDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CPolygonDlg)
public:
    enum { IDD = 136 };
    static constexpr int kMinCorners = 3, kMaxCorners = 99;
    CPolygonDlg();

    void SetCornerCount(int n) { m_nCorners = n; }
    int GetCornerCount() const { return m_nCorners; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nCorners = 0;
};

class CAspectDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CAspectDlg)
public:
    enum { IDD = 157 };
    static constexpr double kMaxRatio = 9.99999;
    CAspectDlg();

    // Width over height; 0 is a free box.
    void SetAspect(double dRatio);
    double GetAspect() const { return m_nSpecified ? m_dRatio : 0.0; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNone();
    afx_msg void OnSpecified();
    DECLARE_MESSAGE_MAP()

private:
    double m_dRatio = 1.0;
    int m_nSpecified = 0;
};

class CSpringPage : public CPropertyPage {
    DECLARE_DYNCREATE(CSpringPage)
public:
    enum { IDD = 279 };
    CSpringPage();

    // The gap step 1-3 that shows a gap, and the gap that a step stores.
    static int GapStepFromGap(double dGap);
    static double GapFromGapStep(int nStep);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The figure's spring values, set before the run and read after OK.
    int m_nTurns = 5;
    int m_nWidth = 4;
    int m_nWinding = 0;
    double m_dThickness = 50.0;
    int m_nGapStep = 2;
    double m_dGap = 1.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnWinding();
    DECLARE_MESSAGE_MAP()

private:
    // Controls to members (with validation) or back; the gap edit follows the winding.
    BOOL Transfer(BOOL bSave);

    CDigitEdit m_thickness;
};
