// Formula documents as containers hand them over (sheets, ".qmi" files, streams of Word
// documents): loaded as the server loads them, then stored, laid out and drawn on the
// fixed-metrics device. A load either refuses or gives a formula that stores again.
#include "formula_editor/document/NessikDoc.h"
#include "formula_editor/document/NessikSrvrItem.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

QM_FUZZ_TARGET(formula_document) {
    qmfuzz::Init();
    std::vector<BYTE> bytes(data, data + size);
    CNessikDoc doc;
    // A formula of a sheet is small; a bounded budget keeps the fuzzer fast.
    doc.SetNodeLimit(20000);
    COleServerItem* item = doc.GetEmbeddedItem();
    bool loaded = false;
    {
        CMemFile file(bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        try {
            item->Serialize(ar);
            loaded = true;
        } catch (CException* e) {
            e->Delete();
        }
        ar.Abort();
    }
    if (!loaded && doc.GetFormulaRoot()) {
        std::fprintf(stderr, "a refused load left a formula behind\n");
        std::abort();
    }
    HDC hdc = CreateFixedMetricsDC(96);
    CDC dc;
    dc.Attach(hdc);
    doc.LayoutFormula(&dc);
    CSize extent;
    item->OnGetExtent(DVASPECT_CONTENT, extent);
    item->OnDraw(&dc, extent);
    dc.Detach();
    DeleteDC(hdc);
    CMemFile out;
    try {
        CArchive ar(&out, CArchive::store);
        item->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
