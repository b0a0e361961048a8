/*
 * Keeps one embedded item as a node of the edit tree: the node owns the item and passes drawing
 * and archiving on to it. Size travels in a loop, Layout reading it from the node's rectangle and
 * Arrange rebuilding the rectangle from it at a new position. Loading makes items through one
 * shared factory pointer, which must be set before such objects are read. Exceptions are swallowed
 * while drawing and deleting, but leave Serialize.
 */
#include "model/edit/EditObject.h"

#include "model/draw/Mapper.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/gdi/Gdi.h"

IMPLEMENT_SERIAL(CEditObject, CEditNode, 1)

namespace {
EditObjectItemFactory g_itemFactory = nullptr;
}

void SetEditObjectItemFactory(EditObjectItemFactory factory) {
    g_itemFactory = factory;
}

EditObjectItemFactory GetEditObjectItemFactory() {
    return g_itemFactory;
}

CEditObject::CEditObject() : CEditNode(NodeCode::EditObject), m_pItem(nullptr) {}

CEditObject::~CEditObject() {
    DeleteItem();
    // An item that would not leave its document is still ours to free.
    if (m_pItem) {
        // The link is cut first so that the item no longer refers to a node that is being
        // destroyed.
        m_pItem->SetEditNode(nullptr);
        delete m_pItem;
        m_pItem = nullptr;
    }
}

CEditObjectItem* CEditObject::AttachItem(CEditObjectItem* pItem) {
    // Takes ownership but frees nothing: Serialize disposes of the previous item before it
    // attaches a new one.
    m_pItem = pItem;
    if (pItem) pItem->SetEditNode(this);
    return pItem;
}

void CEditObject::DeleteItem() {
    if (!m_pItem) return;
    try {
        m_pItem->Delete();
        // Skipped when Delete throws, so m_pItem stays set and the destructor or Serialize can
        // still free the item.
        delete m_pItem;
        m_pItem = nullptr;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

void CEditObject::Layout(CDC*, CEditMapper*, EDIT_LAYOUT_CONTEXT*) {
    if (!m_pItem) return;
    // A rectangle of {100, 50, 400, 250} gives width 300, height 200, and 100 for both ascent and
    // axis.
    const RECT& r = m_Layout.rcNode;
    m_Layout.nWidth = r.right - r.left;
    m_Layout.nHeight = r.bottom - r.top;
    m_Layout.nAscent = m_Layout.nAxis = m_Layout.nHeight / 2;
}

int CEditObject::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int) {
    if (!pCtx) return 0;
    m_Layout.rcNode = RECT{pCtx->x, pCtx->y, pCtx->x + m_Layout.nWidth, pCtx->y + m_Layout.nHeight};
    return m_Layout.rcNode.bottom;
}

void CEditObject::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    if (!pDC) return;
    HDC hdc = pDC->m_hDC;
    UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    try {
        if (m_pItem && pMapper) {
            // A copy, because the conversion works in place and m_Layout must stay in document
            // units.
            RECT r = m_Layout.rcNode;
            pMapper->DocToDeviceRect(&r);
            m_pItem->Draw(pDC, &r);
        }
    } catch (...) {
    }
    SetTextAlign(hdc, oldAlign);
}

namespace {
// An object whose item never loaded stores its path behind a NUL, which no real path holds,
// and no item: it reloads as the same empty object.
const char kNoItemMark = '\0';
} // namespace

void CEditObject::Serialize(CArchive& ar) {
    // Failures reach the caller: a half-read object would leave the stream out of step.
    if (ar.IsStoring()) {
        if (!m_pItem) {
            ar << (CString(kNoItemMark) + m_strSourcePath);
        } else {
            ar << m_strSourcePath;
            m_pItem->Serialize(ar);
        }
    } else {
        ar >> m_strSourcePath;
        if (!m_strSourcePath.IsEmpty() && m_strSourcePath[0] == kNoItemMark) {
            m_strSourcePath = CString(m_strSourcePath.str().substr(1));
            DeleteItem();
            CEditNode::Serialize(ar);
            return;
        }
        EditObjectItemFactory make = g_itemFactory;
        if (!make) AfxThrowArchiveException(CArchiveException::badClass);
        CEditObjectItem* item = make();
        if (!item) AfxThrowArchiveException(CArchiveException::badClass);
        try {
            // The new item is read completely before the old one is touched, so a failed read
            // frees only the newcomer.
            item->Serialize(ar);
        } catch (...) {
            delete item;
            throw;
        }
        DeleteItem();
        if (m_pItem) delete m_pItem;
        AttachItem(item);
    }
    CEditNode::Serialize(ar);
}
