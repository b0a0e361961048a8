/*
 * Holds one formula tree with its size, change marks and undo history, and turns it into ANSI text
 * for the container and back. Loading reads the bytes, widens them and parses them into a fresh
 * root that replaces the old one once the parse succeeds; storing builds elements from the tree,
 * writes them as text and narrows that. The history is cleared against the live root, so the
 * destructor and DeleteContents do this before they delete the tree. Showing goes out through the
 * opener hook, and change notices through a server item made on first request.
 */
#include "formula_editor/document/NessikDoc.h"

#include "formula_editor/document/NessikSrvrItem.h"
#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMath.h"
#include "model/xml/ElementNodes.h"
#include "platform/gdi/DC.h"
#include "platform/win/CodePage.h"
#include "platform/win/MulDiv.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CFormulaDataException, CException)
IMPLEMENT_DYNCREATE(CNessikDoc, COleDocument)

// {CE934F03-09DA-11D7-BAFB-00104B1B11E3}
const CLSID CLSID_NessikDocument = {
    0xCE934F03, 0x09DA, 0x11D7, {0xBA, 0xFB, 0x00, 0x10, 0x4B, 0x1B, 0x11, 0xE3}};

namespace {

// Native data beyond what one protocol message carries is not the container's.
constexpr size_t kMaxNativeBytes = 64u << 20;
constexpr int kDefaultHeight = 371; // 10.5 pt

} // namespace

BOOL CFormulaDataException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    // At most nMaxError - 1 bytes are copied and the terminator is set by hand, since strncpy adds
    // none when the text is longer.
    std::strncpy(lpszError, m_strText.GetString(), nMaxError - 1);
    lpszError[nMaxError - 1] = 0;
    return TRUE;
}

CNessikDoc::CNessikDoc()
    : m_bSizeFixed(FALSE), m_nWidth(5000), m_nHeight(5000), m_nZoom(100), m_pRoot(nullptr),
      m_bModifiedFlag(FALSE), m_bLayoutStale(FALSE), m_nNodeLimit(CNodeBudget::kSheetNodes) {
    // Characters reset in this program take the horizontal default fonts.
    SheetIsVertical = 0;
    m_bEmbedded = TRUE;
    // The program owns the document: its window closing does not delete it.
    m_bAutoDelete = FALSE;
}

CNessikDoc::~CNessikDoc() {
    // The item was built with a pointer to this document, so it goes before anything it could
    // reach.
    m_pItem.reset();
    ClearUndo();
    delete m_pRoot;
    m_pRoot = nullptr;
}

BOOL CNessikDoc::IsModified() {
    return m_bModifiedFlag;
}

void CNessikDoc::SetModifiedFlag(BOOL bModified) {
    m_bModifiedFlag = bModified;
}

void CNessikDoc::DeleteContents() {
    ClearUndo();
    DeleteFormulaRoot();
    COleDocument::DeleteContents();
    // The views are told last, when GetFormulaRoot already returns null; they must cope with that.
    UpdateAllViews(nullptr);
}

BOOL CNessikDoc::OnNewDocument() {
    if (!COleDocument::OnNewDocument()) return FALSE;
    if (!m_pRoot) CreateFormulaRoot(TRUE);
    MarkFormulaChanged();
    return TRUE;
}

COleServerItem* CNessikDoc::GetEmbeddedItem() {
    // Until the first request there is no item, and UpdateAllItems and OnDeactivateUI have none to
    // tell.
    if (!m_pItem) m_pItem.reset(new CNessikSrvrItem(this));
    return m_pItem.get();
}

void CNessikDoc::OnCloseDocument() {
    // The container closed the object: the program's loop ends with the session.
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void CNessikDoc::OnDeactivateUI(BOOL) {
    UpdateAllViews(nullptr);
    if (m_pItem) m_pItem->OnUpdate(nullptr, 0, nullptr, DVASPECT_CONTENT);
}

void CNessikDoc::OnDoVerb(LONG iVerb) {
    if (iVerb == OLEIVERB_PRIMARY || iVerb == OLEIVERB_SHOW) m_bSizeFixed = FALSE;
    OnShowDocument(iVerb != OLEIVERB_HIDE);
}

void CNessikDoc::OnShowDocument(BOOL bShow) {
    if (m_pfnShowWindow) m_pfnShowWindow(this, bShow);
}

void CNessikDoc::UpdateAllItems(CObject* pSender, LPARAM lHint, CObject* pHint, DVASPECT nDrawAspect) {
    if (m_pItem) m_pItem->OnUpdate(pSender, lHint, pHint, nDrawAspect);
}

void CNessikDoc::OnResizeBorder(int zoomNum, int zoomDen) {
    // Widths of 300 over 200 give 150 percent; a zero or negative width on either side gives 100.
    m_nZoom = zoomNum > 0 && zoomDen > 0 ? MulDiv(zoomNum, 100, zoomDen) : 100;
}

void CNessikDoc::CreateFormulaRoot(BOOL bUseDefaults) {
    delete m_pRoot;
    m_pRoot = new CEditMathSentence;
    try {
        CEditMath* formula = new CEditMath;
        m_pRoot->AppendChild(formula);
        LOGFONTA lf;
        std::memset(&lf, 0, sizeof lf);
        // With defaults the formula takes the user's formula font at its separately kept size.
        // Without them it keeps the font it was constructed with, at a fixed height.
        if (bUseDefaults) {
            GetMathFont(&lf);
            lf.lfHeight = -GetMathFontSize();
        } else {
            lf = formula->m_Layout.lf;
            lf.lfHeight = -kDefaultHeight;
        }
        lf.lfWidth = bUseDefaults ? 0 : lf.lfWidth;
        formula->SetLogFont(&lf, nullptr);
        formula->AppendEmptyArgs(bUseDefaults);
        m_pRoot->AppendChild(new CEditCR);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    // Reached after a failure too: the root then stays with whatever was appended, and still needs
    // a layout.
    MarkFormulaChanged();
}

void CNessikDoc::DeleteFormulaRoot() {
    delete m_pRoot;
    m_pRoot = nullptr;
    // DropActions takes no root, unlike ClearUndo, so it can follow the delete.
    m_History.DropActions();
}

void CNessikDoc::LayoutFormula(CDC* pDC) {
    // Cleared before the work starts, so a missing root or a failed layout does not count as stale
    // again until the next change.
    m_bLayoutStale = FALSE;
    if (!m_pRoot) return;
    try {
        CDC memory;
        if (!pDC) {
            memory.CreateCompatibleDC(nullptr);
            pDC = &memory;
        }
        CEditMapper mapper;
        // The resolution is fixed at 96 even when a context is passed in.
        mapper.SetResolution(96, 96, 100);
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        // An unfixed width of 5000 is laid out in 29700 and one of 40000 in 40000; a fixed width
        // of 5000 stays 5000.
        ctx.nAvailWidth = ctx.nFullWidth = m_bSizeFixed ? m_nWidth : std::max<int>(kLineWidth, m_nWidth);
        ctx.nAvailHeight = m_bSizeFixed ? m_nHeight : std::max<int>(kPageHeight, m_nHeight);
        m_pRoot->Layout(pDC, &mapper, &ctx);
        // One context serves all boxes, because the root's Arrange works on a copy and leaves x
        // and y at zero here.
        EDIT_LAYOUT_CONTEXT pos = ZeroLayoutContext();
        for (int b = 0; b < m_pRoot->GetBoxCount(); ++b) {
            pos.nBox = b;
            m_pRoot->Arrange(&pos, 0);
        }
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

// Native data.

void CNessikDoc::NessikSerialize(CArchive& ar) {
    // Any text found here after a failure then belongs to this call and not to an earlier one.
    m_strLastError.Empty();
    if (ar.IsLoading())
        LoadNative(ar);
    else
        StoreNative(ar);
}

void CNessikDoc::LoadNative(CArchive& ar) {
    std::vector<char> bytes;
    try {
        // Everything the container handed over: the archive reads from the start of its file.
        CFile* file = ar.GetFile();
        if (!file) return;
        const ULONGLONG length = file->GetLength(), at = file->GetPosition();
        // The values are unsigned, so a position past the end would wrap to a huge length without
        // this test.
        const ULONGLONG left = length > at ? length - at : 0;
        // The limit of 67,108,864 bytes also keeps the casts to UINT and int below in range.
        if (left > kMaxNativeBytes) throw new CFormulaDataException("the formula's data is too large");
        bytes.resize((size_t)left);
        if (left) ar.Read(bytes.data(), (UINT)left);
    } catch (std::bad_alloc&) {
        return;
    }
    // Bytes ahead of the first '<' are skipped. Data without one, empty data included, leaves the
    // current formula in place.
    const auto lt = std::find(bytes.begin(), bytes.end(), '<');
    if (lt == bytes.end()) return;
    const int n = (int)(bytes.end() - lt);
    std::u16string wide;
    try {
        // The first call only measures, and 0 units means the conversion failed.
        const int units = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, &*lt, n, nullptr, 0);
        if (units <= 0) throw new CFormulaDataException("the formula's text is not in the ANSI code page");
        wide.resize((size_t)units);
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, &*lt, n, wide.data(), units);
    } catch (std::bad_alloc&) {
        return;
    }
    // Swapping with an empty vector gives the memory back before the parse builds its tree;
    // clear() would keep it allocated.
    std::vector<char>().swap(bytes);

    // The parse fills a separate root, so a failure throws while m_pRoot is still the old formula.
    std::unique_ptr<CEditMathSentence> root(new CEditMathSentence);
    const BOOL built = ParseFormulaText(root.get(), CStringW(wide.c_str()));
    if (!built) {
        // Data that is not a formula document must not come back as an empty formula: the
        // container would take it for the object's content.
        CString why =
            m_strLastError.IsEmpty() ? CString("the data is not a formula document") : m_strLastError;
        throw new CFormulaDataException(why);
    }
    delete m_pRoot;
    m_pRoot = root.release();
    // A size that the parse left on the root becomes the document's fixed size. It has to be read
    // before LayoutFormula, which overwrites the root's width and height.
    if (m_pRoot->m_Layout.nWidth > 0 || m_pRoot->m_Layout.nHeight > 0) {
        m_nWidth = m_pRoot->m_Layout.nWidth;
        m_nHeight = m_pRoot->m_Layout.nHeight;
        m_bSizeFixed = TRUE;
    }
    // Text that holds no line at all is as good as no formula.
    if (m_pRoot->GetChildCount() == 0) CreateFormulaRoot(FALSE);
    LayoutFormula();
}

void CNessikDoc::StoreNative(CArchive& ar) {
    std::unique_ptr<CFoBlockContainerNode> box(new CFoBlockContainerNode);
    CWriteContext ctx;
    ctx.Reset();
    CStringW text;
    BOOL ok = m_pRoot && BuildElements(m_pRoot, box.get(), &ctx);
    // The size is written just when it is fixed; otherwise the elements keep the sizes they were
    // built with.
    if (ok && m_bSizeFixed) {
        box->m_nWidth = m_nWidth;
        box->m_nHeight = m_nHeight;
    }
    ok = ok && WriteFormulaText(box.get(), &text);
    box.reset();
    // A store that fails writes nothing and says so: the container keeps the data it has.
    if (!ok)
        throw new CFormulaDataException(m_strLastError.IsEmpty() ? CString("the formula could not be written")
                                                                 : m_strLastError);
    const std::u16string& w = text.str();
    if (w.empty()) return;
    // The length is passed explicitly, so no terminator is counted and none ends up in the stored
    // bytes.
    const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) throw new CFormulaDataException("the formula could not be converted");
    std::string bytes((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), bytes.data(), n, nullptr, nullptr);
    ar.Write(bytes.data(), (UINT)bytes.size());
}

// Undo history.

int CNessikDoc::PushUndoGroup(CEditUndoList* pGroup) {
    return m_History.AddUndo(pGroup);
}

CEditUndoList* CNessikDoc::GetUndoGroup() {
    return m_History.GetUndo();
}

CEditUndoList* CNessikDoc::GetRedoGroup() {
    return m_History.GetRedo();
}

void CNessikDoc::ClearUndo() {
    m_History.ClearUndo(m_pRoot);
}

void CNessikDoc::TrackRemovedNode(CQMXMLNode* pNode) {
    m_History.AddRemovedNode(pNode);
}

void CNessikDoc::CollectRemovedNodes(CEditUndoList* pGroup) {
    if (!pGroup) return;
    for (int i = 0; i < pGroup->GetCount(); ++i) {
        CEditUndoRecord* r = pGroup->GetAt(i);
        // Records without the remove bit are passed over, as their node was not taken out of the
        // tree.
        if (r && (r->m_nOperation & UndoOp::RemoveBit)) TrackRemovedNode(r->m_pNode);
    }
}

void CNessikDoc::PurgeRemovedNodes() {
    m_History.PurgeRemovedNodes(m_pRoot);
}
