/*
 * Implements floating frames and pictures as nodes of the edit tree. A frame is a container with a
 * small position record, exchanged with the matching print element and stored ahead of its
 * children. A picture owns a global-memory DIB and a palette built from it: LoadImageFile or
 * Serialize brings the image in, Draw paints it, and SaveImageFile or Serialize writes it out.
 * Both ways in call FreeImage before taking over a new handle. The format code in m_FileInfo
 * decides the file extension and, through it, the format used for saving.
 */
#include "model/textparts/EditFloat.h"

#include "model/draw/Dib.h"
#include "model/draw/Mapper.h"
#include "model/textparts/EditCyukai.h"
#include "model/xml/ElementNodes.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/gdi/Gdi.h"
#include "platform/imaging/DibImage.h"
#include "platform/win/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CEditFloat, CEditContainer, 1)
IMPLEMENT_SERIAL(CEditGraphic, CEditNode, 1)

// ---------------------------------------------------------------------------------------
// Floating frames

CEditFloat::CEditFloat() : CEditContainer(NodeCode::EditFloat) {
    m_FloatRecord.Reset();
}

CEditFloat::~CEditFloat() {}

// Archive failures reach the caller: a frame read out of step would leave the rest of the
// stream unreadable, and a frame stored half would be taken for a whole one.
void CEditFloat::Serialize(CArchive& ar) {
    // The record precedes the container's data in both directions; changing the order on one side
    // would put the reader out of step.
    if (ar.IsStoring())
        StoreAttrBlock(ar, m_FloatRecord);
    else
        LoadAttrBlock(ar, m_FloatRecord);
    CEditContainer::Serialize(ar);
}

// A null or different element leaves the record as it was.
void CEditFloat::SetPositionFromFoNode(const CQMXMLNode* pElement) {
    if (pElement && pElement->GetType() == ELEM_FO_FLOAT)
        if (auto* f = dynamic_cast<const CFoFloatNode*>(pElement)) m_FloatRecord.Copy(f->m_float);
}

void CEditFloat::CopyPositionToFoNode(CQMXMLNode* pElement) {
    // The cast yields null for a null pointer as well as for another node class, so either is
    // ignored.
    if (auto* f = dynamic_cast<CFoFloatNode*>(pElement)) f->m_float.Copy(m_FloatRecord);
}

// Unlike RowRun::HitTest there is no fallback to the nearest child: a point that no child accepts
// gives null, even inside the frame.
CEditNode* CEditFloat::HitTest(int x, int y, int* pAfter) {
    try {
        for (int i = 0, n = GetChildCount(); i < n; i++)
            if (CEditNode* hit = GetEditChild(i)->HitTest(x, y, pAfter)) return hit;
    } catch (...) {
    }
    return nullptr;
}

void CEditFloat::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditContainer::Layout(pDC, pMapper, pCtx);
}

void CEditFloat::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditContainer::Draw(pDC, pMapper, pCtx);
}

// Shares the answers' rule for stepping back out of the node to its previous visible sibling.
CEditNode* CEditFloat::CaretBackward(CEditCaret* pCaret, BOOL extend) {
    return RowRun::CaretBackward(this, pCaret, extend);
}

// Accepts any node: null or a node that is no frame gives 0, the same value as a frame with no
// wrap side.
int GetFloatWrapSide(CEditNode* pFloat) {
    auto* f = dynamic_cast<CEditFloat*>(pFloat);
    return f ? f->GetWrapSide() : 0;
}

// ---------------------------------------------------------------------------------------
// Pictures

const char* ImageExtensionOfFormat(int format) {
    switch (format) {
    case 2:
        return "gif";
    case 3:
    case 17:
    case 85:
    case 86:
    case 87:
    case 88:
    case 93:
    case 94:
    case 95:
    case 96:
    case 97:
    case 138:
        return "tif";
    case 5:
    case 30:
        return "cmp";
    case 6:
    case 14:
    case 74:
    case 84:
        return "bmp";
    case 10:
    case 11:
    case 21:
    case 22:
    case 23:
    case 24:
    case 98:
    case 101:
        return "jpg";
    case 15:
        return "wmf";
    case 56:
        return "pct";
    case 57:
        return "pcd";
    case 75:
        return "png";
    case 80:
    case 81:
    case 82:
    case 83:
        return "fpx";
    case 91:
        return "ico";
    case 92:
        return "cur";
    case 116:
        return "emf";
    case 119:
        return "ani";
    }
    return "img";
}

namespace {

// The imaging layer's code for the family a stored code belongs to; 0 when it writes none.
int SaveFormatOf(int format) {
    const char* ext = ImageExtensionOfFormat(format);
    if (!std::strcmp(ext, "png")) return IMAGE_FORMAT_PNG;
    if (!std::strcmp(ext, "jpg")) return IMAGE_FORMAT_JPEG;
    if (!std::strcmp(ext, "bmp")) return IMAGE_FORMAT_BMP;
    if (!std::strcmp(ext, "gif")) return IMAGE_FORMAT_GIF;
    return 0;
}

} // namespace

CEditGraphic::CEditGraphic()
    : CEditNode(NodeCode::EditGraphic), m_hImage(nullptr), m_nPixelWidth(0), m_nPixelHeight(0),
      m_hPalette(nullptr) {
    std::memset(&m_FileInfo, 0, sizeof m_FileInfo);
}

CEditGraphic::~CEditGraphic() {
    FreeImage();
}

// Clears the handles after releasing them, so it can be called repeatedly and on an empty picture.
// Path and file information are left alone.
void CEditGraphic::FreeImage() {
    if (m_hImage) GlobalFree(m_hImage);
    m_hImage = nullptr;
    m_nPixelWidth = m_nPixelHeight = 0;
    if (m_hPalette) DeleteObject(m_hPalette);
    m_hPalette = nullptr;
}

// Stream order is path, pixel width and height, palette placeholder, file information, byte count,
// image bytes, then the base node's data; both branches must keep to it.
void CEditGraphic::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strPath;
        ar << m_nPixelWidth << m_nPixelHeight;
        // The palette handle means nothing outside this process; readers skip it.
        ar << (int)0;
        // Written as raw memory, so the size and field layout of IMAGE_FILE_INFO are part of the
        // stream format.
        ar.Write(&m_FileInfo, sizeof m_FileInfo);
        // GlobalSize gives the size of the memory block, which can be somewhat larger than the DIB
        // in it. A count of 0 stands for no image.
        int n = m_hImage ? (int)GlobalSize(m_hImage) : 0;
        ar << n;
        if (n > 0) {
            ar.Write(GlobalLock(m_hImage), (UINT)n);
            GlobalUnlock(m_hImage);
        }
    } else {
        // Values are read into locals first, so an exception thrown before the assignments further
        // down leaves the members untouched.
        CString path;
        int width = 0, height = 0, palette = 0, n = 0;
        IMAGE_FILE_INFO info;
        ar >> path;
        ar >> width >> height >> palette;
        ar.Read(&info, sizeof info);
        ar >> n;
        if (n < 0 || width < 0 || height < 0) AfxThrowArchiveException(CArchiveException::badSchema);
        // Read in steps, so that a size the stream cannot back never becomes an allocation.
        std::vector<BYTE> bytes;
        // Steps of 65536 bytes: a count of 150000 is read as 65536, 65536 and 18928. A false count
        // fails at the first short read, after at most one step too much was allocated.
        const int step = 1 << 16;
        while ((int)bytes.size() < n) {
            size_t at = bytes.size();
            UINT take = (UINT)std::min(step, n - (int)at);
            bytes.resize(at + take);
            if (ar.Read(bytes.data() + at, take) != take)
                AfxThrowArchiveException(CArchiveException::endOfFile);
        }
        // Checked before anything is taken over, because Draw and the palette code later read the
        // DIB by its own header.
        if (n > 0 && !IsPackedDib(bytes.data(), bytes.size()))
            AfxThrowArchiveException(CArchiveException::badSchema);
        HGLOBAL image = nullptr;
        if (n > 0) {
            image = GlobalAlloc(GHND, (size_t)n);
            if (!image) AfxThrowMemoryException();
            std::memcpy(GlobalLock(image), bytes.data(), (size_t)n);
            GlobalUnlock(image);
            // Comes after the last allocation that can fail here, and before the sizes are
            // assigned, since FreeImage sets them to 0.
            FreeImage();
            m_hImage = image;
        }
        m_strPath = path;
        m_nPixelWidth = width;
        m_nPixelHeight = height;
        m_FileInfo = info;
        if (m_hPalette) DeleteObject(m_hPalette);
        // The stream carries no palette, so it is rebuilt from the image's colour table.
        m_hPalette = m_hImage ? CreateDIBPalette(m_hImage) : nullptr;
    }
    CEditNode::Serialize(ar);
}

// The old image is released first, so a failed load leaves the node without one. On success the
// picture's size in document units goes into m_Layout, where Layout and Arrange find it.
BOOL CEditGraphic::LoadImageFile(LPCSTR path, CEditMapper* pMapper) {
    try {
        FreeImage();
        std::memset(&m_FileInfo, 0, sizeof m_FileInfo);
        IMAGE_BITMAP bitmap{};
        if (!path || ImageLoadFile(path, &bitmap, 0, IMAGE_ORDER_BGR, nullptr, &m_FileInfo) != IMAGE_SUCCESS)
            return FALSE;
        HGLOBAL dib = ImageConvertToDIB(&bitmap);
        // Released before the result is checked, so that a failed conversion frees the bitmap too.
        ImageFreeBitmap(&bitmap);
        if (!dib) return FALSE;
        SIZE px = GetDIBSize(dib);
        if (px.cx <= 0 || px.cy <= 0) {
            // The node does not own the DIB until it is assigned to m_hImage, so it has to be
            // freed by hand here.
            GlobalFree(dib);
            return FALSE;
        }
        m_hImage = dib;
        m_nPixelWidth = px.cx;
        m_nPixelHeight = px.cy;
        // Stands in when the caller passes no mapper, so that the pixel size can still be
        // converted.
        CEditMapper screen;
        SIZE doc = px;
        (pMapper ? pMapper : &screen)->DeviceToDocSize(&doc);
        m_Layout.nWidth = doc.cx;
        m_Layout.nHeight = doc.cy;
        m_hPalette = CreateDIBPalette(m_hImage);
        m_strPath = path;
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// Converts from a copy of the DIB, so the handle the node owns is not the one passed to the
// imaging layer.
BOOL CEditGraphic::SaveImageFile(LPCSTR path) {
    try {
        if (!path) return FALSE;
        HGLOBAL copy = CopyGlobalHandle(m_hImage);
        if (!copy) return FALSE;
        IMAGE_BITMAP bitmap{};
        if (ImageConvertFromDIB(&bitmap, copy) != IMAGE_SUCCESS) return FALSE;
        // Depth 0: the depth of the picture's own image, so that a true-colour picture stays
        // true colour whatever depth its file information names.
        int format = SaveFormatOf(m_FileInfo.Format);
        // A format with no save code writes no file and returns FALSE, but still passes through
        // the release of the bitmap below.
        int result = format ? ImageSaveFile(path, &bitmap, format, 0, 2, nullptr) : IMAGE_ERROR_FORMAT;
        ImageFreeBitmap(&bitmap);
        return result == IMAGE_SUCCESS;
    } catch (...) {
        return FALSE;
    }
}

void CEditGraphic::GetImageExtension(CString* pOut) {
    // With no image loaded the format code is 0, which is not in the table, so the result is
    // "img".
    if (pOut) *pOut = ImageExtensionOfFormat(m_FileInfo.Format);
}

// Measures nothing: the height must already be set, as LoadImageFile does. Halving drops the
// remainder, so height 41 gives ascent and axis 20.
void CEditGraphic::Layout(CDC*, CEditMapper*, EDIT_LAYOUT_CONTEXT*) {
    m_Layout.nAscent = m_Layout.nAxis = m_Layout.nHeight / 2;
    m_Layout.bRelayout = 0;
}

// Takes y as the top edge without any axis shift and returns the bottom edge.
int CEditGraphic::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int) {
    m_Layout.rcNode = RECT{pCtx->x, pCtx->y, pCtx->x + m_Layout.nWidth, pCtx->y + m_Layout.nHeight};
    return m_Layout.rcNode.bottom;
}

void CEditGraphic::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (!m_hImage || !pDC || !pMapper) return;
        // Conversion runs on a copy of the mapper, leaving the caller's object out of it.
        CEditMapper mapper = *pMapper;
        RECT dst = m_Layout.rcNode;
        mapper.DocToDeviceRect(&dst);
        // Never ask for more pixels than the image holds, whatever size the node was given.
        SIZE px = GetDIBSize(m_hImage);
        // The stored sizes come from the stream and may disagree with the DIB: a stored width of
        // 800 over a 640-pixel image gives 640. The part chosen is stretched to the node's
        // rectangle.
        RECT src{0, 0, std::clamp(m_nPixelWidth, 0, (int)px.cx), std::clamp(m_nPixelHeight, 0, (int)px.cy)};
        PaintDIB(pDC->m_hDC, &dst, m_hImage, &src, m_hPalette ? CPalette::FromHandle(m_hPalette) : nullptr);
    } catch (...) {
    }
}
