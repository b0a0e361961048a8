// The page "フォント" of the format sheet for number lines: the tick labels' font, automatic or
// chosen through the font dialog.
#pragma once

#include "figure_editor/graphs/dialogs/LabelFontChoice.h"
#include "platform/afxwin/PropertySheet.h"

class CFontDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CFontDlg)
public:
    enum { IDD = 177 };
    CFontDlg();

    // Point size in tenths (0 automatic), face, colour, weight and the four flags.
    void SetFont(int nPoint, LPCSTR lpszFace, COLORREF color, int nWeight, int nStrikeOut, int nUnderline,
                 int nBold, int nItalic);
    int GetPointSize() const { return m_font.m_nPoint; }
    CString GetFace() const { return m_font.m_strFace; }
    COLORREF GetColor() const { return m_font.m_crColor; }
    int GetWeight() const { return m_font.m_nWeight; }
    int GetStrikeOut() const { return m_font.m_nStrikeOut; }
    int GetUnderline() const { return m_font.m_nUnderline; }
    int GetBold() const { return m_font.m_nBold; }
    int GetItalic() const { return m_font.m_nItalic; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnAuto();
    afx_msg void OnSpecified();
    afx_msg void OnFont();
    DECLARE_MESSAGE_MAP()

private:
    CLabelFontChoice m_font;
};
