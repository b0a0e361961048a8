// The stored form of an embedded object (the ".bin" linked files, the node archive's items):
// read, its presentation played into a small picture, and stored again. No server is started.
#include "platform/afx/Afx.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/OleClientItem.h"
#include "tests/fuzz/FuzzTarget.h"

#include <vector>

QM_FUZZ_TARGET(ole_item) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), (UINT)bytes.size());
    COleClientItem item;
    {
        CArchive ar(&file, CArchive::load);
        try {
            item.Serialize(ar);
            ar.Close();
        } catch (CException* e) {
            e->Delete();
            ar.Abort();
            return 0;
        }
    }
    {
        // The context goes before its bitmap, which it holds selected.
        CBitmap bitmap;
        CDC dc;
        if (dc.CreateCompatibleDC(nullptr) && bitmap.CreateBitmap(64, 48, 1, 32, nullptr)) {
            dc.SelectObject(&bitmap);
            const RECT r{0, 0, 64, 48};
            item.Draw(&dc, &r);
        }
    }
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    item.Serialize(ar);
    ar.Close();
    return 0;
}
