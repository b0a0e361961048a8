// The figure view.
#pragma once
#include "platform/afxwin/View.h"

class CDrawObj;
class CGorvanDoc;

class CGorvanView : public CView {
    DECLARE_DYNCREATE(CGorvanView)
public:
    CGorvanDoc* GetDocument() const;
    // Repaints after a figure changed: the whole client area, without erasing, since a figure
    // may have painted outside its box.
    void InvalidateObject(CDrawObj* pObj);
    void OnDraw(CDC* pDC) override;
};
