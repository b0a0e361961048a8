// What cannot be typed into Ichitaro: formulas and kanbun blocks inserted as objects made from
// temporary formula and kunten files, pictures inserted as frames from temporary JPEG files and
// scaled to their size on the sheet, embedded objects pasted from the clipboard.
#include "sheet_editor/export/taro/TaroWriter.h"

#include "model/draw/Dib.h"
#include "model/edit/EditObject.h"
#include "model/textparts/EditFloat.h"
#include "platform/imaging/Imaging.h"
#include "platform/ole/OleClientItem.h"
#include "sheet_editor/export/ExportNodes.h"
#include "sheet_editor/export/taro/TaroCalls.h"
#include "storage/SaveSupport.h"
#include "storage/StorageContext.h"

namespace {

const int kUnitsPerInch = 2540;
// The best quality the imaging library's JPEG writer offers.
const int kJpegQuality = 2;

// InsertOLEObject's fifth argument: how the object's file is taken.
const long kFormulaFile = 2, kKuntenFile = 0;

_variant_t PathText(const CString& path) {
    return TaroText(PathToWide(path.GetString()).c_str());
}

void InsertObjectFile(CTaroLibrary& lib, const CString& path, long kind) {
    const _variant_t none = TaroOmit();
    Discard(lib.InsertOLEObject(TaroLong(2), PathText(path), TaroLong(3), TaroLong(0), TaroLong(kind),
                                TaroLong(1), TaroLong(0), none, none, none));
}

// The picture as a 24-bit JPEG file; FALSE when any step fails.
BOOL SavePictureAsJpeg(HGLOBAL image, const CString& path) {
    HGLOBAL copy = image ? CopyGlobalHandle(image) : nullptr;
    if (!copy) return FALSE;
    IMAGE_BITMAP bitmap{};
    // The conversion takes the copy over, also when it fails.
    if (ImageConvertFromDIB(&bitmap, copy) != IMAGE_SUCCESS) return FALSE;
    const BOOL saved = ImageSaveFile(path.GetString(), &bitmap, IMAGE_FORMAT_JPEG, 24, kJpegQuality,
                                     nullptr) == IMAGE_SUCCESS;
    return ImageFreeBitmap(&bitmap) == IMAGE_SUCCESS && saved;
}

// The zoom (percent) that shows `pixels` at `units` (0.01 mm) on a screen of `dpi`.
long ZoomPercent(int units, int pixels, int dpi) {
    return (long)(((double)units / kUnitsPerInch * 100.0) / ((double)pixels / dpi));
}

} // namespace

void CTaroWriter::WriteFormula(CEditNode* pContainer, CEditNode* pFormula, CTaroLibrary& lib,
                               const TARO_WRITE_STATE& state) {
    CWriteContext fresh;
    fresh.Reset();
    const CFormulaMode mode(pFormula);
    const CTemporaryFile file(
        WriteDocumentFormFile(m_Storage, pContainer, {pFormula}, FALSE, state.indent, &fresh));
    InsertObjectFile(lib, file.GetPath(), kFormulaFile);
}

int CTaroWriter::WriteKanbun(CEditNode* pContainer, int first, CTaroLibrary& lib,
                             const TARO_WRITE_STATE& state) {
    const KANBUN_RUN run = GatherKanbunRun(pContainer, first);
    // A visible score mark after the last line break keeps the line going.
    const bool due =
        run.bNearEnd || (run.EndsBeforeOtherKind() && NodeTypeOf(run.pStopper) != NodeCode::EditHaiten);
    TrapFailures([&] {
        CWriteContext fresh;
        fresh.Reset();
        const CTemporaryFile file(
            WriteDocumentFormFile(m_Storage, pContainer, run.nodes, TRUE, state.indent, &fresh));
        InsertObjectFile(lib, file.GetPath(), kKuntenFile);
    });
    if (due) Discard(lib.InsertReturn(TaroLong(1), TaroLong(1)));
    return run.nLast;
}

void CTaroWriter::WritePicture(CEditNode* pPicture, CTaroLibrary& lib, const TARO_WRITE_STATE& state) {
    auto* graphic = static_cast<CEditGraphic*>(pPicture);
    TARO_POSITION before{};
    TrapFailures([&] { before = ReadPosition(lib, state.indent); });
    CString path;
    if (!MakeDocumentFormTempPath("IMG", ".JPG", &path)) AfxThrowOleException(E_FAIL);
    long frame = 0;
    {
        const CTemporaryFile file(path);
        if (SavePictureAsJpeg(graphic->m_hImage, path))
            frame = TaroResultLong(lib.InsertPicture(PathText(path), TaroLong(0), TaroLong(1), TaroLong(1),
                                                     TaroLong(3), TaroLong(0), TaroLong(0), TaroLong(1)));
    }
    const long page = TaroResultLong(lib.GetPage());
    if (frame > 0) {
        // Both axes by the screen's resolution; a picture without pixels keeps its size.
        const int dpi = ScreenDpi();
        if (graphic->m_nPixelWidth > 0 && graphic->m_nPixelHeight > 0) {
            const long across = ZoomPercent(pPicture->m_Layout.nWidth, graphic->m_nPixelWidth, dpi);
            const long down = ZoomPercent(pPicture->m_Layout.nHeight, graphic->m_nPixelHeight, dpi);
            TrapFailures([&] {
                Discard(lib.SelectFrameID(TaroLong(frame)));
                Discard(lib.ZoomFrameMode(TaroLong(1)));
                Discard(lib.ZoomFrame(TaroLong(across), TaroLong(down), TaroLong(0)));
                Discard(lib.CancelMode());
            });
        }
        TrapFailures([&] { Discard(lib.CancelSelectFrame()); });
    }
    // Back after the picture; on the page it pushed the text to, at that page's start.
    TrapFailures([&] {
        if (page < 1 || page == before.page)
            Discard(lib.Jump(TaroLong(page), TaroLong(before.row), TaroLong(before.column)));
        else
            Discard(lib.Jump(TaroLong(page), TaroLong(1), TaroLong(1)));
    });
}

void CTaroWriter::WriteObject(CEditNode* pObject, CTaroLibrary& lib) {
    auto* item = dynamic_cast<COleClientItem*>(static_cast<CEditObject*>(pObject)->GetItem());
    if (!item || item->IsBlank()) return;
    if (!item->CopyToClipboard(FALSE)) AfxThrowOleException(E_FAIL);
    const _variant_t none = TaroOmit();
    Discard(lib.PasteOLEObject(TaroLong(1), TaroLong(0), TaroLong(3), TaroLong(0), TaroLong(0), TaroLong(1),
                               TaroLong(0), none, none, none));
}
