// The sheet view's print preview: the class library's preview with the page setup, after which
// the preview opens again on the page it showed.
#pragma once
#include "platform/afxwin/print/PreviewView.h"

class CTolvaPvView : public CPreviewView {
    DECLARE_DYNCREATE(CTolvaPvView)
public:
    afx_msg void OnPreviewPageSetup();

protected:
    DECLARE_MESSAGE_MAP()
};
