/*
 * Holds a text and a face for each list entry and paints them itself, while the list box gets
 * empty strings. The two vectors run in step with the box's indexes: AddItem inserts at the index
 * the box answers, and GetItem, FindItem and DrawItem read by the same number. The constructor
 * fills just the two font descriptions; the fonts are created in SetCharFont, which therefore has
 * to run before items can be drawn in their faces.
 */
#include "gui/CharFaceCombo.h"

#include "model/draw/FontList.h"
#include "platform/afxwin/Wnd.h"

#include <cstring>

namespace {

const char kGaijiFace[] = "Orvane Gaiji";
const char kVerticalGaiji[] = "@Orvane Gaiji";

// The face's installed entry, turned for vertical lines.
LOGFONTA VerticalFace(const CString& face) {
    LOGFONTA lf{};
    if (!FindInstalledFont(face, &lf)) {
        lf.lfCharSet = SHIFTJIS_CHARSET;
        // One byte less than the array, and lf starts zeroed, so a cut name still ends in a null.
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    }
    lf.lfEscapement = lf.lfOrientation = 2700;
    return lf;
}

} // namespace

CCharFaceCombo::CCharFaceCombo()
    : m_normalLf(VerticalFace(CString(u"@ＭＳ 明朝"))), m_gaijiLf(VerticalFace(CString(kVerticalGaiji))) {}

CCharFaceCombo::~CCharFaceCombo() {}

void CCharFaceCombo::SetCharFont(int pixels) {
    for (LOGFONTA* lf : {&m_normalLf, &m_gaijiLf}) {
        // A negative height asks for the character height without internal leading, so 12 gives
        // -12.
        lf->lfHeight = -pixels;
        lf->lfWidth = 0;
        lf->lfEscapement = lf->lfOrientation = 2700;
    }
    m_normalFont.DeleteObject();
    m_gaijiFont.DeleteObject();
    m_normalFont.CreateFontIndirect(&m_normalLf);
    m_gaijiFont.CreateFontIndirect(&m_gaijiLf);
    if (GetSafeHwnd()) SetFont(&m_normalFont);
}

int CCharFaceCombo::AddItem(const CStringW& text, const char* face) {
    const int index = AddString("");
    if (index < 0) return index;
    // Missing places are filled with empty entries first, or begin() + index would lie past the
    // end.
    if ((size_t)index > m_texts.size()) {
        m_texts.resize((size_t)index);
        m_faces.resize((size_t)index);
    }
    m_texts.insert(m_texts.begin() + index, text);
    m_faces.insert(m_faces.begin() + index, CString(face ? face : ""));
    return index;
}

BOOL CCharFaceCombo::GetItem(int index, CStringW& text, CString& face) const {
    if (index < 0 || (size_t)index >= m_texts.size()) return FALSE;
    text = m_texts[(size_t)index];
    face = m_faces[(size_t)index];
    return TRUE;
}

int CCharFaceCombo::FindItem(const CStringW& text, BOOL gaiji) const {
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (m_texts[i] != text) continue;
        // Find also accepts the face with the leading @, since the searched name is a part of it.
        if (gaiji && m_faces[i].Find(kGaijiFace) < 0) continue;
        return (int)i;
    }
    return -1;
}

void CCharFaceCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    lpMIS->itemHeight = 24;
    if (GetSafeHwnd()) SetItemHeight(-1, 26);
}

void CCharFaceCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const RECT& r = lpDIS->rcItem;
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&r, selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
    pDC->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // An empty box passes itemID -1, which as size_t is beyond every index, so just the background
    // is painted.
    const size_t index = (size_t)lpDIS->itemID;
    if (index < m_texts.size()) {
        CFont* pFont = m_faces[index] == kVerticalGaiji ? &m_gaijiFont : &m_normalFont;
        CFont* pOld = pDC->SelectObject(pFont);
        const CStringW& text = m_texts[index];
        for (int i = 0; i < text.GetLength(); ++i) {
            const WCHAR ch = text.GetAt(i);
            pDC->TextOut(r.right - 24, r.top + i * 12, &ch, 1);
        }
        pDC->SelectObject(pOld);
    }
    pDC->SetBkMode(oldMode);
}
