/*
 * Puts a model node through the work an editor would ask of it and aborts if its stored form
 * cannot be read back. ExerciseNode lays out, draws and hit-tests the node horizontally and then
 * vertically on one fixed-metrics device, then stores and reloads it. ReadArchivedObject does that
 * reload and can also turn raw input into an object.
 */
#include "tests/fuzz/FuzzModel.h"

#include "model/core/QMXMLNode.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditContainer.h"
#if !QM_MODEL_FIGURE
#include "model/sheet/EditPrint.h"
#endif
#include "platform/afx/Afx.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace qmfuzz {

namespace {

// What a node stores must load again: copies, undo and the clipboard go through it.
void StoreAgain(CEditNode* pNode) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        try {
            ar.WriteObject(pNode);
            ar.Close();
        } catch (CException* e) {
            e->Delete();
            ar.Abort();
            // A node that refuses to be stored is accepted; only one that stores and then fails to
            // load is an error.
            return;
        }
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    std::unique_ptr<CObject> back(ReadArchivedObject(bytes.data(), bytes.size()));
    if (!back) {
        std::fprintf(stderr, "a stored node does not load again\n");
        std::abort();
    }
}

void Pass(CEditNode* pNode, CDC* pDC, BOOL vertical) {
    CEditMapper mapper;
    mapper.SetResolution(96, 96, 100);
    mapper.m_bVertical = vertical;
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    c.nAvailWidth = c.nFullWidth = c.nColumnWidth = 18000;
    c.nAvailHeight = c.nColumnHeight = 25000;
    c.nPage = c.nColumn = 1;
    c.nLineSpacing = 71;
    // Layout comes first because the steps below read the m_Layout values it leaves.
    pNode->Layout(pDC, &mapper, &c);
    auto* pContainer = dynamic_cast<CEditContainer*>(pNode);
#if QM_MODEL_FIGURE
    const int boxes = pContainer ? pContainer->GetBoxCount() : 1;
#else
    // A whole sheet is arranged as one box here; its pages are handled separately further down.
    const int boxes = pContainer && !dynamic_cast<CEditPrint*>(pNode) ? pContainer->GetBoxCount() : 1;
#endif
    for (int b = 0; b < boxes && b < 64; ++b) {
        EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
        a.nPage = 1;
        a.nBox = b;
        // Boxes are placed 30000 apart, more than the available height of 25000, so box 2 starts
        // at y = 60000. The cap of 64 bounds the time spent on one input.
        a.y = b * 30000;
        a.nLineSpacing = 71;
        a.nLineAscent = pNode->m_Layout.nAscent;
        a.nLineAxis = pNode->m_Layout.nAxis;
        pNode->Arrange(&a, vertical);
    }
    EDIT_LAYOUT_CONTEXT d = ZeroLayoutContext();
    pNode->Draw(pDC, &mapper, &d);
#if !QM_MODEL_FIGURE
    if (auto* pSheet = dynamic_cast<CEditPrint*>(pNode)) {
        // Pages count from 1, and at most three are drawn to keep each run short.
        for (int p = 1; p <= pSheet->m_nPageCount && p <= 3; ++p) {
            EDIT_LAYOUT_CONTEXT pc = ZeroLayoutContext();
            pc.nPage = p;
            pSheet->ArrangePrintPage(&pc, vertical);
            pSheet->DrawPrintPage(pDC, &mapper, &pc);
        }
    }
#endif
    const RECT r = pNode->m_Layout.rcNode;
    int after = 0;
    // Both corners, the middle and a point 100 units outside the left edge.
    const POINT points[] = {{r.left, r.top},
                            {(r.left + r.right) / 2, (r.top + r.bottom) / 2},
                            {r.right, r.bottom},
                            {r.left - 100, (r.top + r.bottom) / 2}};
    for (const POINT& pt : points) pNode->HitTest(pt.x, pt.y, &after);
}

} // namespace

// Null is ignored, and the node stays the caller's to delete.
void ExerciseNode(CEditNode* pNode) {
    if (!pNode) return;
    HDC hdc = CreateFixedMetricsDC(96);
    {
        CDC dc;
        dc.m_hDC = hdc;
        dc.m_hAttribDC = hdc;
        Pass(pNode, &dc, FALSE);
        Pass(pNode, &dc, TRUE);
        // The handles are cleared so that the CDC destructor does not delete the device, which
        // DeleteDC frees once below.
        dc.m_hDC = nullptr;
        dc.m_hAttribDC = nullptr;
    }
    DeleteDC(hdc);
    StoreAgain(pNode);
}

// Returns a new object that the caller owns, or null when reading throws, as it does for a class
// not derived from CQMXMLNode. The input is copied because CMemFile takes a writable buffer.
CObject* ReadArchivedObject(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    try {
        CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CQMXMLNode));
        ar.Close();
        return pObject;
    } catch (CException* e) {
        e->Delete();
        ar.Abort();
        return nullptr;
    }
}

} // namespace qmfuzz
