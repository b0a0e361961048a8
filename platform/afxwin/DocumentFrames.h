// The frames of a program that shows each document in a frame of its own, shown and hidden as
// the document asks (as a server shows and hides its object).
#pragma once
#include "platform/afxwin/Document.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/View.h"

// The TFrame that holds the document's first view, or null.
template <class TFrame> TFrame* FrameOfDocument(CDocument* pDoc) {
    if (!pDoc) return nullptr;
    POSITION pos = pDoc->GetFirstViewPosition();
    CView* view = pos ? pDoc->GetNextView(pos) : nullptr;
    return view ? dynamic_cast<TFrame*>(view->GetParentFrame()) : nullptr;
}

// A new TFrame of the resource holding a new view of the class on the document, made active;
// prepare(frame) runs before its first update. Null if the frame cannot be made.
template <class TFrame, class Prepare>
TFrame* OpenFrameFor(CDocument* pDoc, CRuntimeClass* pViewClass, UINT nIDResource, CDocTemplate* pTemplate,
                     Prepare prepare) {
    if (!pDoc) return nullptr;
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = pTemplate;
    auto* frame = new TFrame;
    if (!frame->LoadFrame(nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    prepare(frame);
    frame->InitialUpdateFrame(pDoc, TRUE);
    if (CView* view = frame->GetActiveView()) view->SetFocus();
    return frame;
}

// Shows the document's frame, opening one by TFrame::OpenFor when it has none, or hides it.
// Called on a request from outside: a failure leaves things as they were.
template <class TFrame, class TDoc> void ShowFrameFor(TDoc* pDoc, BOOL bShow) {
    try {
        TFrame* frame = TFrame::FrameOf(pDoc);
        if (!bShow) {
            if (frame) frame->ShowWindow(SW_HIDE);
            return;
        }
        if (!frame) {
            TFrame::OpenFor(pDoc);
            return;
        }
        frame->ShowWindow(SW_SHOW);
        frame->ActivateFrame();
    } catch (...) {
    }
}
