// What the sheet view needs from the program around it: the main frame's writing-direction
// switch and its zoom box, and the application's remembered zoom, default writing direction and
// default printer paper.
// The program installs its own answers at start (the frame forwards to CMainFrame and the
// standard toolbar, the application to its settings); without them the view keeps to itself,
// as in the headless tests.
#pragma once
#include "platform/win/WinTypes.h"

class CSheetViewHost {
public:
    virtual ~CSheetViewHost() = default;

    // CMainFrame::SetVerticalWriting: alignment commands, palette button and icons follow.
    virtual void SetFrameVerticalWriting(BOOL bVertical);
    // The standard toolbar's zoom box: its entry or typed text as a number held to 50..500.
    virtual int GetZoomComboPercent();
    // Shows the number followed by "%".
    virtual void SetZoomComboPercent(int nPercent);

    // The zoom the application remembers (the profile's "Zoom"), shown in the box at start.
    virtual int GetRememberedZoom();
    virtual void SetRememberedZoom(int nPercent);
    // The writing direction of a new sheet (without a sheet the view takes it).
    virtual BOOL IsDefaultVertical();
    // The zoom dialog "表示倍率" started with *pZoom: IDOK with the chosen zoom in *pZoom, else
    // IDCANCEL (which is all a program without the dialog answers).
    virtual INT_PTR RunZoomDialog(int* pZoom);
    // The paper code and orientation into the default printer settings (0 leaves the choice to
    // the printer); the program routes it through its application object.
    virtual void SetDefaultPrinterPaper(short nPaperCode, short nOrientation);

protected:
    int m_nComboPercent = 100;
    int m_nRememberedZoom = 100;
};

// The installed host, or the plain one above; the caller keeps ownership of what it installs and
// null restores the plain one.
CSheetViewHost* GetSheetViewHost();
void SetSheetViewHost(CSheetViewHost* pHost);
