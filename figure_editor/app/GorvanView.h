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
    virtual void InvalidateObject(CDrawObj* pObj);
    // Repaints the whole client area without erasing, after a figure took its new place.
    virtual void InvalidateClient();
    void OnDraw(CDC* pDC) override;
};
