/*
 * Holds an embedded box as a label and a size, kept in storage as one line of text. A new object
 * and a load fill the same two members, and drawing, storing and the extent query read them back.
 * The show and store hooks are optional, and the store hook runs before the text is composed, so
 * its changes are stored too.
 */
#include "tests/platform/ole/server/BoxDocument.h"

#include "platform/afx/Archive.h"

#include <cstdio>

BOOL CBoxDocument::OnNewDocument() {
    m_strLabel = m_strNewLabel;
    m_size = CSize(4000, 3000);
    return TRUE;
}

void CBoxDocument::DeleteContents() {
    m_strLabel.Empty();
    m_size = CSize(0, 0);
}

void CBoxDocument::OnShowDocument(BOOL) {
    if (m_pfnOnShow) m_pfnOnShow(*this);
}

void CBoxDocument::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        if (m_pfnOnStore) m_pfnOnStore(*this);
        CString text;
        text.Format("box %d %d %s", (int)m_size.cx, (int)m_size.cy, m_strLabel.GetString());
        ar << text;
        return;
    }
    if (m_bFailLoad) AfxThrowArchiveException(CArchiveException::badSchema);
    CString text;
    ar >> text;
    int cx = 0, cy = 0, used = 0;
    // %n is not counted in the result, so 2 means both numbers were read. For "box 4000 3000 new"
    // used becomes 14, where the label starts.
    if (std::sscanf(text.GetString(), "box %d %d %n", &cx, &cy, &used) != 2 || used == 0 || cx <= 0 ||
        cy <= 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    m_size = CSize(cx, cy);
    m_strLabel = text.Mid(used);
}

BOOL CBoxDocument::OnDraw(CDC* pDC, CSize&) {
    const bool edited = m_strLabel.Find("edited") == 0;
    CBrush fill(edited ? kBoxEdited : kBoxNew);
    CBrush* oldBrush = pDC->SelectObject(&fill);
    pDC->Rectangle(0, 0, m_size.cx, m_size.cy);
    // The brush must be out of the DC before its destructor deletes it.
    pDC->SelectObject(oldBrush);
    LOGFONTA lf{};
    lf.lfHeight = -m_size.cy / 5;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(m_size.cx / 10, m_size.cy / 10, m_strLabel, m_strLabel.GetLength());
    pDC->SelectObject(oldFont);
    return TRUE;
}

BOOL CBoxDocument::OnGetExtent(DVASPECT, CSize& rSize) {
    if (m_size.cx <= 0) return FALSE;
    rSize = m_size;
    return TRUE;
}

BOOL CBoxDocument::OnSetExtent(DVASPECT, const CSize& size) {
    m_size = size;
    return TRUE;
}
