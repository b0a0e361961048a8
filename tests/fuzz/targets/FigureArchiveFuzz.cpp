// Figure archives as the clipboard brings them from any program: figures read with their class
// tags into fresh objects, the figure form read into a figure in use (as the undo ring does),
// whatever was read written back and copied, and drawn as the view and the tests draw it.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afxwin/WndState.h"
#include "platform/gdi/FixedDevice.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Copying an embedded-object figure runs the window layer, which needs its own application
// object; it is made before the drawing layer's warm-up would make a plain one.
[[maybe_unused]] const bool g_windowApplication = (AfxEnsureQtApplication(), true);

std::vector<BYTE> FigureForm(CDrawObj& obj) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    obj.CDrawObj::Serialize(ar);
    ar.Close();
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// What was read must write again, and its copy write the same bytes (bytes, since a damaged
// double may be no number).
void WriteBackAndCopy(CDrawObj& obj) {
    if (obj.m_nPoints > obj.m_nAllocPoints || (obj.m_nAllocPoints > 0 && !obj.m_points)) {
        std::fprintf(stderr, "a figure's vertex counts outgrow its array\n");
        std::abort();
    }
    try {
        const std::vector<BYTE> form = FigureForm(obj);
        std::unique_ptr<CDrawObj> copy(obj.Clone(nullptr));
        // A free polygon's copy starts without a drag aspect; the rest is the same.
        if (obj.IsKindOf(RUNTIME_CLASS(CDrawPoly))) copy->m_dDragAspect = obj.m_dDragAspect;
        if (FigureForm(*copy) != form) {
            std::fprintf(stderr, "a copied figure writes other bytes than its source\n");
            std::abort();
        }
    } catch (CException* e) {
        e->Delete();
    }
}

// The figure painted on the recording device of the tests and on a small image with the view's
// mapping: whatever its values, the paint ends and leaves the device as it was.
void DrawEverywhere(CDrawObj& obj) {
    HDC recording = CreateFixedMetricsDC(96);
    HDC image = CreateFixedMetricsDC(96, 64, 48);
    for (HDC hdc : {recording, image}) {
        if (!hdc) continue;
        CDC dc;
        dc.Attach(hdc);
        if (hdc == image) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(480, 480);
            dc.SetViewportExt(96, 96);
        }
        const int bkMode = dc.GetBkMode();
        obj.Draw(&dc, 1);
        if (dc.GetBkMode() != bkMode) {
            std::fprintf(stderr, "a figure's paint left the background mode changed\n");
            std::abort();
        }
        dc.Detach();
        DeleteDC(hdc);
    }
}

// A figure with vertices, texts and a formula of its own.
void FillInUse(CDrawObj& obj) {
    obj.m_nGroup = 4;
    obj.m_nSubkind = 8;
    obj.m_points = new CPoint[6];
    obj.m_nAllocPoints = 6;
    obj.m_nPoints = 4;
    obj.m_strText = "in use";
    obj.m_strMath = "<math><mi>x</mi></math>";
    obj.m_dispMath.SetMathXml(obj.m_strMath);
}

} // namespace

QM_FUZZ_TARGET(figure_archive) {
    std::vector<BYTE> bytes(data, data + size);
    CGorvanDoc doc;
    {
        CMemFile file(bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = &doc;
        std::vector<std::unique_ptr<CObject>> read;
        try {
            // Up to a few figures, as a copied selection holds them.
            for (int i = 0; i < 4 && file.GetPosition() < file.GetLength(); ++i) {
                CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CDrawObj));
                if (!pObject) continue;
                bool seen = false;
                for (const auto& p : read) seen = seen || p.get() == pObject;
                if (!seen) read.emplace_back(pObject);
            }
        } catch (CException* e) {
            e->Delete();
        }
        ar.Abort();
        for (const auto& p : read) {
            WriteBackAndCopy(*static_cast<CDrawObj*>(p.get()));
            DrawEverywhere(*static_cast<CDrawObj*>(p.get()));
        }
    }
    {
        CDrawRect used(CRect(0, 0, 40, 30), CPoint(0, 0), CPoint(40, 0), CPoint(0, 30), CPoint(40, 30));
        FillInUse(used);
        CMemFile file(bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        try {
            used.Serialize(ar);
        } catch (CException* e) {
            e->Delete();
        }
        ar.Abort();
        WriteBackAndCopy(used);
        DrawEverywhere(used);
    }
    return 0;
}
