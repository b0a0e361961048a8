// The format sheet "書式設定" of the view's sole selected figure: a style page for every
// figure, the aspect page for the kinds whose box may keep a ratio, then the pages of the
// figure's kind. On OK the values go back into the figure and the document's defaults. Also the
// view's grid and paper sheets, which change the document's settings.
#pragma once

#include "figure_editor/dialogs/FontDlg.h"
#include "figure_editor/dialogs/KindPages.h"
#include "figure_editor/dialogs/SciencePages.h"
#include "figure_editor/dialogs/StyleDlg.h"
#include "figure_editor/graphs/dialogs/GraphAxisSheet.h"
#include "platform/win/Rect.h"

class CDrawObj;
class CGorvanDoc;
class CGorvanView;

// Whether the kind's box may keep a fixed aspect ratio on the sheet.
BOOL FormatSheetHasAspect(int nGroup, int nSubkind);

class CFormatSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CFormatSheet)
public:
    // The pages of the figure's kind, loaded from the figure.
    CFormatSheet(CDrawObj* pObj, CWnd* pParentWnd);

    // The pages' values into the figure and the document's defaults.
    void Store(CGorvanDoc* pDoc, CGorvanView* pView);

    CStyleDlg m_style;
    CAspectDlg m_aspect;
    CSpringPage m_spring;
    CPolygonDlg m_polygon;
    CLatticeDlg m_lattice;
    CScaleDlg m_scale;
    CFontDlg m_font;
    CBenzeneDlg m_benzene;
    CSignDlg m_sign;
    CGrpAxisDlg m_axis;

private:
    void Load();
    void StoreStyle(CGorvanDoc* pDoc);
    void StoreKind(CGorvanView* pView);
    // The label font of a number line or a graph: the page's, or the default face when automatic.
    void StoreLabelFont(int nPoint, const CString& face, COLORREF color, int nWeight, int nStrikeOut,
                        int nUnderline, int nBold, int nItalic);

    CDrawObj* m_pObj;
};

// The sheet of the view's sole selected figure, or the angle-mark dialog of a triangle's vertex
// that lies within 3 units of the point; nothing unless exactly that figure is selected. Either
// way the document then takes a snapshot (none when nothing changed).
void RunFormatSheet(CGorvanView* pView, CDrawObj* pObj, CPoint point);

// The grid sheet "ｸﾞﾘｯﾄﾞ設定" and the paper sheet "用紙設定" of the view's document; OK writes
// the values into the document, repaints every view and marks the document changed.
void RunGridSheet(CGorvanView* pView);
void RunPaperSheet(CGorvanView* pView);
