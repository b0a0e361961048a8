// The label font of a page: "自動" (the figure's default) or "指定" through the font dialog, on
// the controls that the axis style pages and the figure's font page share: the radio group
// 1154/1156, the face and size displays 1157 and 1158 and the button 1159.
#pragma once

#include "figure_editor/graphs/GraphRecords.h"
#include "platform/afx/String.h"
#include "platform/win/WinTypes.h"

class CDataExchange;
class CWnd;
struct LOGFONTA;

class CLabelFontChoice {
public:
    CLabelFontChoice();

    // Every value; a size other than 0 makes the choice "指定" with the face and size shown.
    void SetCharFont(const CCharFont& font);
    void DoDataExchange(CDataExchange* pDX);
    // The page's initialisation and its three buttons.
    void OnInit(CWnd* pPage);
    void OnAuto(CWnd* pPage);
    void OnSpecified(CWnd* pPage);
    void OnFont(CWnd* pPage);
    // On OK, after the exchange: an automatic choice has no size.
    void OnOK();
    // What the font dialog opens with: the face, the size (12 points when automatic), the
    // weight of the bold flag and the other flags.
    void GetLogFont(LOGFONTA* pLogFont) const;

    int m_nChoice = 0;
    CString m_strFaceShown;
    CString m_strSizeShown;
    int m_nPoint = 0;
    CString m_strFace;
    COLORREF m_crColor = 0;
    int m_nWeight = 400;
    int m_nStrikeOut = 0;
    int m_nUnderline = 0;
    int m_nBold = 0;
    int m_nItalic = 0;

private:
    static void ShowTexts(CWnd* pPage, BOOL bShow);
};
