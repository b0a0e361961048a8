// What the angle-mark and triangle dialogs share: the explanatory diagram drawn in an etched
// frame of the template, its pens and labels, and the field helpers. The drawing goes through a
// client context of the frame, which keeps it in front of its own look on every repaint.
#pragma once
#include "platform/afxwin/Dialog.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"

constexpr COLORREF kDiagramBackground = 0xEAEAEA;
constexpr COLORREF kDiagramGivenColor = 0x000000;
constexpr COLORREF kDiagramOpenColor = 0x808080;

// Drawing on a frame control's client area for one paint: pens, label font and the helpers.
class CInputDiagram {
public:
    // Fills the frame's client area; Ok() is FALSE when the dialog has no such frame.
    CInputDiagram(CWnd* pDialog, UINT nFrameID);
    ~CInputDiagram();
    CInputDiagram(const CInputDiagram&) = delete;
    CInputDiagram& operator=(const CInputDiagram&) = delete;

    BOOL Ok() const { return m_pDC != nullptr; }
    int Width() const { return m_client.Width(); }
    int Height() const { return m_client.Height(); }
    CDC& DC() { return *m_pDC; }

    // A side given by the user (black, 2 pixels) or one that follows from the others (grey).
    void Side(CPoint from, CPoint to, BOOL bGiven);
    // A black arc of the circle of the radius about the centre, counter-clockwise from the
    // direction of one point to the direction of the other.
    void Arc(CPoint centre, int nRadius, CPoint from, CPoint to);
    // A unit or field label in the 9-point gothic face, over the drawing.
    void Label(int x, int y, const char16_t* text);

private:
    CWnd* m_pFrame = nullptr;
    CDC* m_pDC = nullptr;
    CRect m_client;
    CPen m_given;
    CPen m_open;
    CFont m_font;
};

// Millimetres as screen pixels, through the 0.1-millimetre mapping of a screen context.
int DiagramMmToPixels(int nMillimetres);

// Focuses an edit of the dialog with all its text selected, as a refusal leaves it.
void FocusEditSelected(CWnd* pDialog, UINT nID);

// Shows or hides a field: its edit and its spin.
void ShowField(CWnd* pDialog, UINT nEditID, UINT nSpinID, BOOL bShow);

// Sets the range of a spin of the dialog.
void SetDialogSpinRange(CWnd* pDialog, UINT nSpinID, int nLower, int nUpper);
