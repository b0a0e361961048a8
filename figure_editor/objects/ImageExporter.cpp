#include "figure_editor/objects/ImageExporter.h"

#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/UiServices.h"
#include "platform/imaging/Imaging.h"

namespace {

// The dialog's filters in order, with the format each one saves and the extension a name
// without one gets.
struct SaveFormat {
    int format;
    const char* extension;
};
const SaveFormat kFormats[] = {
    {IMAGE_FORMAT_JPEG, "jpg"},
    {IMAGE_FORMAT_PNG, "png"},
    {IMAGE_FORMAT_BMP, "bmp"},
};
const char16_t kFilter[] = u"JPEG 形式 ( *.jpg ; *.jpeg )|*.jpg;*.jpeg|PNG 形式 ( *.png )|*.png|"
                           u"BMP 形式 ( *.bmp )|*.bmp||";
const char16_t kTitle[] = u"名前を付けて保存";
const char16_t kSaveFailed[] = u"ｴﾗｰ %d ｲﾒｰｼﾞﾌｧｲﾙの保存に失敗 %s.";
const char16_t kErrorCaption[] = u"ｴﾗｰ";
const int kSaveBitsPerPixel = 24;
// The kit's best JPEG quality.
const int kJpegQuality = 2;

// The picture's pixels, read through the window's device context (the screen's without one).
int ConvertBitmap(IMAGE_BITMAP* image, CWnd* pWnd, CBitmap* pBitmap) {
    HBITMAP hBitmap = pBitmap ? (HBITMAP)*pBitmap : nullptr;
    if (pWnd && pWnd->GetSafeHwnd()) {
        CDC* pDC = pWnd->GetDC();
        const int result = ImageConvertFromDDB(image, pDC ? pDC->GetSafeHdc() : nullptr, hBitmap);
        pWnd->ReleaseDC(pDC);
        return result;
    }
    HDC hdc = ::GetDC(nullptr);
    const int result = ImageConvertFromDDB(image, hdc, hBitmap);
    ::ReleaseDC(nullptr, hdc);
    return result;
}

} // namespace

CImageExporter::~CImageExporter() {}

BOOL CImageExporter::SaveImage(CWnd* pWnd, CBitmap* pBitmap) {
    IMAGE_BITMAP image{};
    // A failed conversion leaves the bitmap empty; the save below then reports it.
    ConvertBitmap(&image, pWnd, pBitmap);

    const CString filter(kFilter), title(kTitle);
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, pWnd);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK) {
        ImageFreeBitmap(&image);
        return FALSE;
    }
    const DWORD index = dialog.m_ofn.nFilterIndex;
    const SaveFormat& chosen = kFormats[index >= 1 && index <= 3 ? index - 1 : 0];
    CString path = dialog.GetPathName();
    if (dialog.GetFileExt().IsEmpty()) path += CString(".") + chosen.extension;

    int result;
    {
        CWaitCursor wait;
        result = ImageSaveFile(path, &image, chosen.format, kSaveBitsPerPixel, kJpegQuality, nullptr);
    }
    ImageFreeBitmap(&image);
    if (result == IMAGE_SUCCESS) return TRUE;
    CString text;
    text.Format(CString(kSaveFailed), result, path.GetString());
    AfxGetUiServices()->MessageBox(pWnd, text, CString(kErrorCaption), MB_OK);
    return FALSE;
}
