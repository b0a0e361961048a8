// Saving a figure's picture (a device-dependent bitmap) as a JPEG, PNG or BMP file the user
// names in the save dialog.
#pragma once
#include "platform/afx/Afx.h"
#include "platform/afxwin/Wnd.h"
#include "platform/gdi/DC.h"

class CImageExporter : public CObject {
public:
    CImageExporter() = default;
    ~CImageExporter() override;

    // TRUE when the file was written. A cancelled dialog answers FALSE silently; a failed save
    // tells the user and answers FALSE.
    BOOL SaveImage(CWnd* pWnd, CBitmap* pBitmap);
};
