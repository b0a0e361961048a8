#include "figure_editor/app/GorvanDoc.h"

#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/win/MulDiv.h"

IMPLEMENT_DYNCREATE(CGorvanDoc, COleDocument)

CGorvanDoc::CGorvanDoc() {}

CGorvanDoc::~CGorvanDoc() {
    DeleteContents();
}

void CGorvanDoc::Add(CDrawObj* pObj) {
    if (!pObj) return;
    m_objects.AddTail(pObj);
    pObj->m_pDocument = this;
    SetModifiedFlag(TRUE);
}

void CGorvanDoc::DeleteContents() {
    while (!m_objects.IsEmpty()) static_cast<CDrawObj*>(m_objects.RemoveTail())->Remove();
    COleDocument::DeleteContents();
}

CSize CGorvanDoc::GetZoomedSize() const {
    return CSize(MulDiv(m_paperSize.cx, ZoomPer, 100), MulDiv(m_paperSize.cy, ZoomPer, 100));
}
