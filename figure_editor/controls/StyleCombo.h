// Drop-down lists that show a drawn sample of each figure style value: colours, line widths and
// types, arrow heads, segment marks and fill patterns. Items carry only their value.
#pragma once

#include "platform/afxwin/ComboBox.h"

// The colour value that means no colour; never drawn as a colour.
const COLORREF STYLE_NO_COLOR = 0xF0F0F0;
// The 16 standard colours, in list order (a colour list's position is the index + 1).
extern const COLORREF g_StyleStandardColors[16];

class CStyleCombo : public CComboBox {
    DECLARE_DYNAMIC(CStyleCombo)
public:
    enum Kind { kindColor = 0, kindLine = 1, kindArrow = 2, kindMark = 3, kindPattern = 4 };
    // Variants of kindLine.
    enum { lineWidths = 0, lineTypes = 1 };
    // Variants of kindArrow.
    enum { startStyle = 0, startSize = 1, endStyle = 2, endSize = 3 };

    explicit CStyleCombo(int nKind);

    int AddColor(COLORREF color);
    int AddItem(int value);
    void SetVariant(int nVariant) { m_nVariant = nVariant; }
    void SetLineColor(COLORREF color) { m_crLine = color; }
    void SetPatternColor(COLORREF color) { m_crPattern = color; }
    void SetPenWidth(int nWidth) { m_nPenWidth = nWidth; }
    void SetStartArrowStyle(int nStyle) { m_nStartArrow = nStyle; }
    void SetEndArrowStyle(int nStyle) { m_nEndArrow = nStyle; }
    int GetKind() const { return m_nKind; }
    int GetVariant() const { return m_nVariant; }

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    void DrawColor(CDC* pDC, const CRect& rc, COLORREF color);
    void DrawWidth(CDC* pDC, const CRect& rc, int value);
    void DrawType(CDC* pDC, const CRect& rc, int value);
    void DrawMark(CDC* pDC, const CRect& rc, int value);
    void DrawPattern(CDC* pDC, const CRect& rc, int value);
    void DrawArrow(CDC* pDC, const CRect& rc, int value);

    int m_nKind;
    int m_nVariant = 0;
    COLORREF m_crPattern = 0;
    COLORREF m_crLine = 0;
    int m_nPenWidth = 1;
    int m_nStartArrow = 0;
    int m_nEndArrow = 0;
};

// The value of a list's chosen entry; FALSE when the list has no window or nothing is chosen.
BOOL GetChosenStyleValue(const CStyleCombo* pCombo, int& value);
// A new picker of the kind and variant on the parent's control; an earlier one is deleted.
void AttachStyleCombo(CStyleCombo*& pCombo, int nKind, int nVariant, UINT nID, CWnd* pParent);

// Draws a text centred at x with its baseline at the middle rule of the pickers, black on a
// transparent background, clipped to the item.
void DrawStyleSampleText(CDC* pDC, const CRect& rc, LPCWSTR text, int nPointSize, UINT nAlign, int x);

// The selection frame of the pickers: drawn around a selected item, erased when only the
// selection moved away from it.
void DrawStyleSelectionFrame(CDC* pDC, const DRAWITEMSTRUCT& dis, CBrush* pOn, CBrush* pOff);
