/*
 * Keeps the figure list and carries it through editing, saving and undo. Tool defaults come from
 * the profile on construction and go back to it on destruction. Figures enter at the list's tail
 * and are drawn from its head, and a caller that has finished a change calls TakeSnapshot, which
 * stores copies in a ring of slots. Undo and Redo only choose the neighbouring slot; RestoreSlot
 * then empties the list and fills it with new copies, so the list and the ring never share a
 * figure. All copying goes through FreshCopy, which uses m_pWorkObj as the figure to reset before
 * CopyFigure fills it.
 */
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/tools/DrawTool.h"

#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanSrvrItem.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/WinApp.h"
#include "platform/win/MulDiv.h"

#include <cstdio>

IMPLEMENT_DYNCREATE(CGorvanDoc, COleDocument)

namespace {

const char kDefaults[] = "Defaults";
const int kGroupCount = 11;
// Per shape group: its first drawing-method entry and its number of shapes.
const int kGroupFirst[kGroupCount] = {0, 7, 13, 20, 28, 33, 41, 56, 58, 63, 64};
// The starts above are running sums of these counts: 0 + 7 = 7, 7 + 6 = 13, and so on to 64 + 2 =
// 66, which is kHowToCount. Changing one count shifts every later start and the size of m_nHowTo
// with it.
const int kGroupShapes[kGroupCount] = {7, 6, 7, 8, 5, 8, 15, 2, 5, 1, 2};
// The triangle's input methods 2 to 4: section and value names, defaults.
const char* const kTriangleSection[3] = {"Defaults\\HowTo\\Tool04\\0602", "Defaults\\HowTo\\Tool04\\0603",
                                         "Defaults\\HowTo\\Tool04\\0604"};
// The order inside a row is the position TriangleSlot takes, so the setters below rely on it:
// method 3 has its left angle at position 2, method 2 at position 1.
const char* const kTriangleNames[3][3] = {{"LengthBottom", "AngleLeft", "AngleRight"},
                                          {"LengthBottom", "LengthLeft", "AngleLeft"},
                                          {"LengthBottom", "LengthLeft", "LengthRight"}};
// Three rows of three laid end to end, in the order of the names above.
const int kTriangleDefaults[9] = {20, 45, 45, 20, 20, 45, 20, 20, 20};

// Group indexes count from 0 and section names from 1: group 3 gives "Defaults\HowTo\Tool04".
std::string ToolSection(int g) {
    char s[32];
    std::snprintf(s, sizeof s, "Defaults\\HowTo\\Tool%02d", g + 1);
    return s;
}

// Value names are 1-based with two digits: shape 5 of a group is stored as "06".
std::string ShapeKey(int n) {
    char s[16];
    std::snprintf(s, sizeof s, "%02d", n + 1);
    return s;
}

// A free polygon (group 4, subkind 8) keeps its vertices only in a polygon object.
bool IsFreePolygon(const CDrawObj* p) {
    return p->m_nGroup == 4 && p->m_nSubkind == 8;
}

// Two classes are enough for copies because CopyFigure moves only the data common to all figures.
// A figure of any other class therefore comes back as a plain CDrawRect.
CDrawObj* NewFigureFor(const CDrawObj* p) {
    if (IsFreePolygon(p)) return new CDrawPoly(CRect(), CPoint(), CPoint(), CPoint(), CPoint());
    return new CDrawRect(CRect(), CPoint(), CPoint(), CPoint(), CPoint());
}

// Serves as the deleter of the snapshots' shared pointers, so a copy goes through its own Remove
// like a figure of the list; the cast is needed because the ring holds its copies as const.
void DeleteFigure(const CDrawObj* p) {
    const_cast<CDrawObj*>(p)->Remove();
}

// The triangle value slot of a method (2 to 4) and a position (0 to 2); -1 for other methods.
int TriangleSlot(int nMethod, int nPos) {
    // For example method 3, position 1 gives (3 - 2) * 3 + 1 = 4, the left length of the second
    // row.
    return nMethod >= 2 && nMethod <= 4 ? (nMethod - 2) * 3 + nPos : -1;
}

} // namespace

// The values set here count when there is no application object, as ReadProfile then returns at
// once. The two arrays have no initializers in the class, so they would otherwise hold garbage.
CGorvanDoc::CGorvanDoc() {
    for (int& h : m_nHowTo) h = 1;
    for (int i = 0; i < 9; ++i) m_nTriangle[i] = kTriangleDefaults[i];
    m_defPen.lopnStyle = 0;
    m_defPen.lopnWidth = POINT{1, 1};
    m_defPen.lopnColor = 0;
    m_defBrush.lbStyle = 0;
    m_defBrush.lbColor = 0xFFFFFF;
    m_defBrush.lbHatch = 0;
    ReadProfile();
    InitPaperSize();
}

// Copies and figures point back to this document, so both are let go here while its members still
// exist.
CGorvanDoc::~CGorvanDoc() {
    ClearSnapshots();
    WriteProfile();
    DeleteContents();
}

void CGorvanDoc::ReadProfile() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    m_nGridSpan = (int)app->GetProfileInt(kDefaults, "gridSpan", 50);
    m_nGridSpanDot = (int)app->GetProfileInt(kDefaults, "gridSpanDot", 0);
    m_bSnap = (int)app->GetProfileInt(kDefaults, "gridOver", 0);
    m_nCorners = (int)app->GetProfileInt(kDefaults, "nRightPolygon", 3);
    nAngle = (int)app->GetProfileInt(kDefaults, "nAngle", 90);
    // Shape n of a group lands at the group's start plus n: section Tool04, name "06" fills entry
    // 20 + 5 = 25, the triangle's.
    for (int g = 0; g < kGroupCount; ++g) {
        const std::string section = ToolSection(g);
        for (int n = 0; n < kGroupShapes[g]; ++n)
            m_nHowTo[kGroupFirst[g] + n] = (int)app->GetProfileInt(section.c_str(), ShapeKey(n).c_str(), 1);
    }
    // The triangle's input methods ask for their values when the tool starts: it starts drawn.
    if (m_nHowTo[kTriangleEntry] >= 2 && m_nHowTo[kTriangleEntry] <= 4) m_nHowTo[kTriangleEntry] = 1;
    for (int m = 0; m < 3; ++m)
        for (int v = 0; v < 3; ++v)
            m_nTriangle[m * 3 + v] = (int)app->GetProfileInt(kTriangleSection[m], kTriangleNames[m][v],
                                                             kTriangleDefaults[m * 3 + v]);
}

// Runs from the destructor, so a change to the defaults reaches the profile only when the document
// goes away. Without an application object nothing is written.
void CGorvanDoc::WriteProfile() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    app->WriteProfileInt(kDefaults, "gridSpan", m_nGridSpan);
    app->WriteProfileInt(kDefaults, "gridSpanDot", m_nGridSpanDot);
    app->WriteProfileInt(kDefaults, "gridOver", m_bSnap);
    app->WriteProfileInt(kDefaults, "nRightPolygon", m_nCorners);
    app->WriteProfileInt(kDefaults, "nAngle", nAngle);
    app->WriteProfileInt(kDefaults, "lopnStyle", (int)m_defPen.lopnStyle);
    app->WriteProfileInt(kDefaults, "lopnWidthx", (int)m_defPen.lopnWidth.x);
    app->WriteProfileInt(kDefaults, "lopnWidthy", (int)m_defPen.lopnWidth.y);
    app->WriteProfileInt(kDefaults, "lopnColor", (int)m_defPen.lopnColor);
    app->WriteProfileInt(kDefaults, "lbStyle", (int)m_defBrush.lbStyle);
    app->WriteProfileInt(kDefaults, "lbColor", (int)m_defBrush.lbColor);
    app->WriteProfileInt(kDefaults, "lbHatch", (int)m_defBrush.lbHatch);
    app->WriteProfileInt(kDefaults, "nPattern", m_nDefPattern);
    // Must use the same sections, names and indexes as ReadProfile, or a method would come back
    // under another shape.
    auto writeGroup = [&](int g) {
        const std::string section = ToolSection(g);
        for (int n = 0; n < kGroupShapes[g]; ++n)
            app->WriteProfileInt(section.c_str(), ShapeKey(n).c_str(), m_nHowTo[kGroupFirst[g] + n]);
    };
    for (int g = 0; g < 4; ++g) writeGroup(g);
    for (int m = 0; m < 3; ++m)
        for (int v = 0; v < 3; ++v)
            app->WriteProfileInt(kTriangleSection[m], kTriangleNames[m][v], m_nTriangle[m * 3 + v]);
    for (int g = 4; g < kGroupCount; ++g) writeGroup(g);
}

// Shape codes run from 1 to 66 and entries from 0 to 65, so code 26 gives entry 25. Any other code
// gives -1, which a caller must test before indexing m_nHowTo.
int CGorvanDoc::HowToIndex(int nShape) {
    return nShape >= 1 && nShape <= kHowToCount ? nShape - 1 : -1;
}

// The list owns the figure from here on. No snapshot is taken, so a caller adding several figures
// can make them one undo step by calling TakeSnapshot after the last.
void CGorvanDoc::Add(CDrawObj* pObj) {
    if (!pObj) return;
    m_objects.AddTail(pObj);
    pObj->m_pDocument = this;
    SetModifiedFlag(TRUE);
}

// The drawing tool hears of it first, then list and selections drop their pointers, so none of
// them keeps a figure the caller may delete next. A figure that is not in the list still goes
// through the other steps.
void CGorvanDoc::Remove(CDrawObj* pObj) {
    CDrawTool::FigureLeaving(pObj);
    if (POSITION pos = m_objects.Find(pObj)) m_objects.RemoveAt(pos);
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (CGorvanView* v = dynamic_cast<CGorvanView*>(GetNextView(pos))) v->DropFromSelection(pObj);
    SetModifiedFlag(TRUE);
}

// Walks from the tail, the top of the drawing order, so the first hit is the figure the user sees
// at that point.
CDrawObj* CGorvanDoc::ObjectAt(const CPoint& point) {
    const CRect rect(point, CSize(1, 1));
    for (POSITION pos = m_objects.GetTailPosition(); pos;) {
        CDrawObj* p = static_cast<CDrawObj*>(m_objects.GetPrev(pos));
        if (p->HitTest(rect, nullptr)) return p;
    }
    return nullptr;
}

// Selections hold bare pointers into the list and are emptied before any figure goes. Each figure
// is taken off the list before its own Remove runs, so the list never holds one being disposed of.
// The undo ring is untouched, which RestoreSlot depends on.
void CGorvanDoc::DeleteAll() {
    CDrawTool::FigureLeaving(nullptr);
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (CGorvanView* v = dynamic_cast<CGorvanView*>(GetNextView(pos))) v->GetSelection().RemoveAll();
    while (!m_objects.IsEmpty()) static_cast<CDrawObj*>(m_objects.RemoveTail())->Remove();
}

// Client items go last, after the figures that may have taken theirs along. The loop asks for the
// start position anew each time, because deleting an item changes the collection being walked.
void CGorvanDoc::DeleteContents() {
    DeleteAll();
    ClearSnapshots();
    while (POSITION pos = COleItemContainer::GetStartPosition()) GetNextClientItem(pos)->Delete(TRUE);
    COleDocument::DeleteContents();
}

BOOL CGorvanDoc::OnNewDocument() {
    if (!COleDocument::OnNewDocument()) return FALSE;
    DeleteAll();
    InitPaperSize();
    // InitPaperSize notifies the views only when the size really changes, so the emptied list
    // needs an update of its own.
    UpdateAllViews(nullptr, 0, nullptr);
    return TRUE;
}

BOOL CGorvanDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    const BOOL ok = COleDocument::OnSaveDocument(lpszPathName);
    // A failed save keeps the ring, so the user can still undo.
    if (ok) ClearSnapshots();
    return ok;
}

void CGorvanDoc::OnItemDataChanged(COleClientItem*) {
    SetModifiedFlag(TRUE);
}

void CGorvanDoc::SetPaperSize(int cx, int cy) {
    if (m_paperSize == CSize(cx, cy)) return;
    m_paperSize = CSize(cx, cy);
    // Every view's scroll extent follows the paper.
    UpdateAllViews(nullptr, 5, nullptr);
}

// During construction the document is not embedded and m_paperSize is already 500 x 400, so
// SetPaperSize returns without notifying any view.
void CGorvanDoc::InitPaperSize() {
    if (m_bEmbedded)
        SetPaperSize(224, 224);
    else
        SetPaperSize(500, 400);
}

CSize CGorvanDoc::GetZoomedSize() const {
    // ZoomPer is a percentage shared outside the document: at 150 the 500 x 400 paper becomes 750
    // x 600.
    return CSize(MulDiv(m_paperSize.cx, ZoomPer, 100), MulDiv(m_paperSize.cy, ZoomPer, 100));
}

// Only the widths count, and the division truncates: 224 over 300 gives 22400 / 300 = 74.
int CGorvanDoc::ZoomFromFactor(const CSize& num, const CSize& denom) {
    // A container reporting a zero width has no zoom to give.
    return denom.cx != 0 ? num.cx * 100 / denom.cx : ZoomPer;
}

int CGorvanDoc::GetGridSpan(CWnd* pWnd) {
    // The dot span is already in pixels and needs no conversion; both spans at zero mean no grid
    // and give 0.
    if (m_nGridSpanDot != 0) return m_nGridSpanDot;
    if (m_nGridSpan == 0) return 0;
    CClientDC client(pWnd);
    CDC screen;
    CDC* dc = &client;
    // Without a window the screen's resolution converts.
    if (!client.GetSafeHdc() && screen.CreateCompatibleDC(nullptr)) dc = &screen;
    // In MM_LOMETRIC one logical unit is 0.1 mm, so a span of 50 is 5 mm, about 19 pixels at 96
    // dpi. The old mode is put back before the context is used for anything else.
    const int old = dc->SetMapMode(MM_LOMETRIC);
    CPoint pt(m_nGridSpan, 0);
    dc->LPtoDP(&pt);
    dc->SetMapMode(old);
    return pt.x;
}

// Zero clears only this span and leaves the dot span in force, so switching the grid off takes a
// zero for both.
void CGorvanDoc::SetGridSpan(int nSpan) {
    m_nGridSpan = nSpan;
    if (nSpan != 0) m_nGridSpanDot = 0;
}

void CGorvanDoc::SetGridSpanDot(int nSpan) {
    m_nGridSpanDot = nSpan;
    if (nSpan != 0) m_nGridSpan = 0;
}

// The bottom length is the first value of all three methods, so the slot's -1 is the only check
// needed.
void CGorvanDoc::SetTriangleLengthBottom(int nMethod, int nValue) {
    const int i = TriangleSlot(nMethod, 0);
    if (i >= 0) m_nTriangle[i] = nValue;
}

// The test on the method also keeps TriangleSlot's -1 from ever being used as an index; the
// setters below do the same.
void CGorvanDoc::SetTriangleLengthLeft(int nMethod, int nValue) {
    if (nMethod == 3 || nMethod == 4) m_nTriangle[TriangleSlot(nMethod, 1)] = nValue;
}

void CGorvanDoc::SetTriangleLengthRight(int nMethod, int nValue) {
    if (nMethod == 4) m_nTriangle[TriangleSlot(nMethod, 2)] = nValue;
}

// The left angle changes position with the method: slot 1 for method 2, slot (3 - 2) * 3 + 2 = 5
// for method 3.
void CGorvanDoc::SetTriangleAngleLeft(int nMethod, int nValue) {
    if (nMethod == 2) m_nTriangle[TriangleSlot(nMethod, 1)] = nValue;
    if (nMethod == 3) m_nTriangle[TriangleSlot(nMethod, 2)] = nValue;
}

void CGorvanDoc::SetTriangleAngleRight(int nMethod, int nValue) {
    if (nMethod == 2) m_nTriangle[TriangleSlot(nMethod, 2)] = nValue;
}

// Copies by writing the source to a memory archive and reading it back, so a field that
// CDrawObj::Serialize leaves out is not copied. Both calls name CDrawObj to bypass the derived
// versions; the two sides must stay alike, or the reader would meet data it does not expect.
void CGorvanDoc::CopyFigure(CDrawObj* pDest, CDrawObj* pSrc) {
    if (!pDest || !pSrc) return;
    pDest->m_pDocument = pSrc->m_pDocument;
    CMemFile f(4096);
    {
        CArchive ar(&f, CArchive::store, 4096);
        ar.m_pDocument = pSrc->m_pDocument;
        // Only the common figure data: the document copies into plain figures and free polygons,
        // which take nothing of an embedded item or a group's members.
        pSrc->CDrawObj::Serialize(ar);
        ar.Close();
    }
    // Writing left the position at the end, where the loading archive would find nothing.
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load, 4096);
    ar.m_pDocument = pSrc->m_pDocument;
    try {
        pDest->CDrawObj::Serialize(ar);
    } catch (CArchiveException* e) {
        // A figure's own form always reads back; a failure leaves the destination as it was read.
        e->Delete();
    }
    ar.Close();
    SetModifiedFlag(TRUE);
}

// Works on whatever m_pWorkObj points to and does nothing when it is null. A field added to the
// figure needs its default here too, or a copy could keep the constructor's value where the
// archive does not carry it.
void CGorvanDoc::ResetWorkFigure() {
    CDrawObj* p = m_pWorkObj;
    if (!p) return;
    p->m_nGroup = 0;
    p->m_nSubkind = 1;
    p->m_nHowto = 1;
    p->m_nRotate = 0;
    p->m_position = CRect();
    p->m_ptTopLeft = p->m_ptTopRight = p->m_ptBottomLeft = p->m_ptBottomRight = CPoint();
    p->m_dAspect = 0.0;
    p->m_bPen = TRUE;
    p->m_logpen.lopnStyle = 0;
    p->m_logpen.lopnWidth = POINT{1, 1};
    p->m_logpen.lopnColor = 0;
    p->m_bBrush = TRUE;
    p->m_logbrush.lbStyle = 0;
    p->m_logbrush.lbColor = 0;
    p->m_logbrush.lbHatch = 0;
    p->m_nPattern = -1;
    p->m_nMarkStyle = 0;
    p->m_nStArrowSize = p->m_nStArrowStyle = p->m_nEdArrowSize = p->m_nEdArrowStyle = 0;
    p->m_nSpringRadiusX = 2;
    p->m_nSpringRadiusY = 4;
    p->m_nSpringRoll = 10;
    p->m_nSpringHidden = 0;
    p->m_dSpringRatio = 50.0;
    p->m_dSpringPadding = 1.0;
    // Handle 1 is the top left corner and 5 the bottom right, so a reset line runs along the
    // diagonal.
    p->m_nStHandle = 1;
    p->m_nEdHandle = 5;
    for (int i = 0; i < kOverHandleCount; ++i) p->m_overSrc[i] = p->m_overLen[i] = CSize();
    for (int i = 0; i < kAngleMarkCount; ++i) p->m_nAngleType[i] = p->m_nAngleRadius[i] = 0;
    p->m_nCorners = 3;
    p->m_nLatticeX = 5;
    p->m_nLatticeY = 3;
    p->m_nScaleMain = 1;
    p->m_nScaleLabel = 2;
    p->m_nScaleSub = 1;
    p->m_nScaleMin = -10;
    p->m_nScaleMax = 10;
    p->m_nScaleSpanMain = 5;
    p->m_nScaleSpanSub = 1;
    p->m_bScaleTurn = FALSE;
    for (BOOL& arm : p->m_bArm) arm = TRUE;
    p->m_bReverse = FALSE;
    p->m_strText.Empty();
    p->m_nHPos = p->m_nVPos = 1;
    p->m_strMath.Empty();
    p->m_dDragAspect = 0.0;
    p->m_ptRound = CPoint();
    // The helper sets the whole axis, so the wider pen must come after it; the fill colour below
    // follows its helper for the same reason.
    InitGraphAxis(p->m_graphAxis);
    p->m_graphAxis.logpen.lopnWidth = POINT{2, 2};
    for (GraphItem& g : p->m_graphItem) InitGraphItem(g);
    for (GraphPaint& f : p->m_graphPaint) {
        InitGraphPaint(f);
        f.logbrush.lbColor = 0;
    }
    static const CString kDefaultFace(u"ＭＳ Ｐ明朝");
    p->m_charFont = CCharFont();
    p->m_charFont.face = kDefaultFace;
    p->m_pDocument = this;
}

// Draws the figures alone, without the centre marks and selection handles that Draw adds on
// screen.
void CGorvanDoc::DrawAll(CDC* pDC) {
    for (POSITION pos = m_objects.GetHeadPosition(); pos;)
        static_cast<CDrawObj*>(m_objects.GetNext(pos))->Draw(pDC, 1);
}

BOOL CGorvanDoc::ListDiffers(int nSlot) const {
    if (nSlot < 0 || nSlot >= kUndoSlots) return TRUE;
    const Snapshot& s = m_undo[nSlot];
    // Equal counts are what allows the walk below to step through list and copies together without
    // running off the list's end.
    if ((int)s.size() != (int)m_objects.GetCount()) return TRUE;
    POSITION pos = m_objects.GetHeadPosition();
    // Figures are compared by position, so a mere change of the drawing order counts as a
    // difference unless the exchanged figures are equal.
    for (const auto& copy : s)
        if (!copy->IsEqual(static_cast<const CDrawObj*>(m_objects.GetNext(pos)))) return TRUE;
    return FALSE;
}

// The order matters: the reset acts on m_pWorkObj, which must already be the new figure, and the
// copy must follow the reset or be wiped by it. m_pWorkObj still points to the copy on return, so
// the callers clear it when they are done.
CDrawObj* CGorvanDoc::FreshCopy(const CDrawObj* pSrc) {
    CDrawObj* copy = NewFigureFor(pSrc);
    m_pWorkObj = copy;
    ResetWorkFigure();
    for (BOOL& b : m_bCorner) b = FALSE;
    CopyFigure(copy, const_cast<CDrawObj*>(pSrc));
    copy->m_pDocument = this;
    return copy;
}

void CGorvanDoc::TakeSnapshot() {
    // With an empty ring m_nCurrent is -1 and the first snapshot is always taken, even of an empty
    // list.
    if (m_nCurrent >= 0 && !ListDiffers(m_nCurrent)) return;
    const bool atNewest = m_nNewest == m_nCurrent;
    const int prev = m_nCurrent;
    // The slot after the current one, with 49 followed by 0, so a full ring overwrites its oldest
    // state. After an undo it overwrites the state that was undone.
    const int slot = m_nCurrent + 1 == kUndoSlots ? 0 : m_nCurrent + 1;
    // Built aside and swapped in at the end, so an exception while copying leaves the slots and
    // their indexes as they were.
    Snapshot next;
    next.reserve(m_objects.GetCount());
    int i = 0;
    for (POSITION pos = m_objects.GetHeadPosition(); pos; ++i) {
        CDrawObj* p = static_cast<CDrawObj*>(m_objects.GetNext(pos));
        // An unchanged figure shares the previous snapshot's copy: a move of one figure among
        // hundreds costs one copy, not hundreds.
        if (prev >= 0 && i < (int)m_undo[prev].size() && m_undo[prev][i]->IsEqual(p)) {
            next.push_back(m_undo[prev][i]);
            continue;
        }
        next.push_back(std::shared_ptr<const CDrawObj>(FreshCopy(p), DeleteFigure));
    }
    m_pWorkObj = nullptr;
    // Making both indexes equal ends any redo, since CanRedo needs them to differ.
    m_nNewest = m_nCurrent = slot;
    if (atNewest) m_nFirstSnapshot = slot;
    m_undo[slot].swap(next);
    SetModifiedFlag(TRUE);
}

// The list gets new copies rather than the ring's own, so later edits cannot alter a stored state.
// A null view, or one of another class, just skips the invalidation; the update of all views still
// follows.
void CGorvanDoc::RestoreSlot(int nSlot, CView* pView) {
    DeleteAll();
    for (const auto& copy : m_undo[nSlot]) {
        CDrawObj* p = FreshCopy(copy.get());
        m_objects.AddTail(p);
        if (CGorvanView* v = dynamic_cast<CGorvanView*>(pView)) v->InvalidateObject(p);
    }
    m_pWorkObj = nullptr;
    // m_nNewest stays where it is, and the gap between the two is what makes a redo possible.
    m_nCurrent = nSlot;
    UpdateAllViews(nullptr, 0, nullptr);
    SetModifiedFlag(TRUE);
}

void CGorvanDoc::Undo(CView* pView) {
    if (!CanUndo()) return;
    // Slot 0 steps back to slot 49; Redo wraps the other way.
    RestoreSlot(m_nCurrent == 0 ? kUndoSlots - 1 : m_nCurrent - 1, pView);
}

void CGorvanDoc::Redo(CView* pView) {
    if (!CanRedo()) return;
    RestoreSlot(m_nCurrent + 1 == kUndoSlots ? 0 : m_nCurrent + 1, pView);
}

BOOL CGorvanDoc::CanUndo() const {
    // An emptied ring has nothing to step back to, whatever the first snapshot was.
    if (m_nFirstSnapshot < 0 || m_nCurrent < 0 || m_nNewest < 0) return FALSE;
    int i = m_nCurrent;
    for (int step = 0; step < kUndoSlots; ++step) {
        if (i == 0) return !m_undo[kUndoSlots - 1].empty();
        if (!m_undo[i].empty()) return m_nFirstSnapshot == i - 1 ? m_nNewest == m_nCurrent : TRUE;
        if (m_nFirstSnapshot == i - 1) return FALSE;
        --i;
    }
    return FALSE;
}

BOOL CGorvanDoc::CanRedo() const {
    if (m_nNewest == m_nCurrent) return FALSE;
    for (const Snapshot& s : m_undo)
        if (!s.empty()) return TRUE;
    return FALSE;
}

// A copy shared by several slots is deleted when the last of them is cleared. With both indexes at
// -1 the next snapshot goes to slot 0.
void CGorvanDoc::ClearSnapshots() {
    for (Snapshot& s : m_undo) s.clear();
    m_nNewest = m_nCurrent = -1;
}

int CGorvanDoc::GetSnapshotCount(int nSlot) const {
    return nSlot >= 0 && nSlot < kUndoSlots ? (int)m_undo[nSlot].size() : 0;
}

// A slot out of range counts 0 figures, so the index test rejects it too. The ring keeps
// ownership: the pointer lasts only until the last slot sharing the copy is overwritten or
// cleared.
const CDrawObj* CGorvanDoc::GetSnapshotFigure(int nSlot, int nIndex) const {
    if (nIndex < 0 || nIndex >= GetSnapshotCount(nSlot)) return nullptr;
    return m_undo[nSlot][nIndex].get();
}
