// The figure document: the ordered list of figures (the head is drawn first, the tail lies on
// top), which it owns, the paper they lie on, the grid, the drawing tools' remembered defaults
// and a ring of 50 snapshots of the figure list for undo and redo.
#pragma once
#include "platform/afxwin/Document.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/OleClientItem.h"
#include "platform/win/Rect.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CDrawObj;
class CView;
class CWnd;
class IXMLDOMNode;
template <class T> class CXmlPtr;

// It also holds the client items of its embedded-object figures, and deletes those that no
// figure took with it.
class CGorvanDoc : public COleDocument, public COleItemContainer {
    DECLARE_DYNCREATE(CGorvanDoc)
public:
    static constexpr int kUndoSlots = 50;
    static constexpr int kHowToCount = 66;
    // The drawing-method entry of the triangle.
    static constexpr int kTriangleEntry = 25;

    // Reads the grid, polygon, angle and drawing-method defaults from the profile.
    CGorvanDoc();
    // Writes the defaults back to the profile.
    ~CGorvanDoc() override;

    CObList* GetFigureList() { return &m_objects; }
    // Appends the figure at the top, makes this its document and marks the document changed.
    void Add(CDrawObj* pObj);
    // Takes the figure out of the list (without deleting it) and out of every view's selection.
    void Remove(CDrawObj* pObj);
    // The topmost figure whose hit test takes the 1 x 1 rectangle at the point.
    CDrawObj* ObjectAt(const CPoint& point);
    // Deletes every figure and empties every view's selection.
    void DeleteAll();
    // Deletes every figure, the undo ring's copies, then every item left.
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    // A successful save empties the undo ring.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // An item's object changed: the document did.
    void OnItemDataChanged(COleClientItem* pItem) override;

    CSize GetPaperSize() const { return m_paperSize; }
    // A new size resets every view's scroll sizes.
    void SetPaperSize(int cx, int cy);
    // 224 x 224 for an embedded figure, else 500 x 400.
    void InitPaperSize();
    // The paper at the current zoom.
    CSize GetZoomedSize() const;
    BOOL IsEmbedded() const { return m_bEmbedded; }
    void SetEmbedded(BOOL bEmbedded) { m_bEmbedded = bEmbedded; }
    // The zoom a container's zoom factor gives: numerator width * 100 / denominator width.
    static int ZoomFromFactor(const CSize& num, const CSize& denom);

    // The grid step in pixels: the dot span, else the 0.1 mm span in the window's device units.
    int GetGridSpan(CWnd* pWnd);
    // A non-zero span clears the other one.
    void SetGridSpan(int nSpan);
    void SetGridSpanDot(int nSpan);
    void SetSnap(int bSnap) { m_bSnap = bSnap; }
    void SetCornerCount(int n) { m_nCorners = n; }
    void SetAngle(int nDegrees) { nAngle = nDegrees; }
    COLORREF GetGridColor() const { return m_gridColor; }

    void SetDefaultPen(const LOGPEN& pen) { m_defPen = pen; }
    void SetDefaultBrush(const LOGBRUSH& brush) { m_defBrush = brush; }
    void SetDefaultPattern(int nPattern) { m_nDefPattern = nPattern; }
    // Triangle input values, per input method 2 to 4; other methods are ignored.
    void SetTriangleLengthBottom(int nMethod, int nValue);
    void SetTriangleLengthLeft(int nMethod, int nValue);
    void SetTriangleLengthRight(int nMethod, int nValue);
    void SetTriangleAngleLeft(int nMethod, int nValue);
    void SetTriangleAngleRight(int nMethod, int nValue);
    // The drawing-method entry of a shape code: the spring has an entry of its own.
    static int HowToIndex(int nShape);

    // Undo. A snapshot of an unchanged list is not taken; the list gets fresh figures back.
    void TakeSnapshot();
    void Undo(CView* pView);
    void Redo(CView* pView);
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    void ClearSnapshots();
    // Whether the slot's copies differ from the figure list.
    BOOL ListDiffers(int nSlot) const;
    // The destination takes the source's document and the figure data its class holds.
    void CopyFigure(CDrawObj* pDest, CDrawObj* pSrc);
    // The work figure takes the values of a figure element without attributes.
    void ResetWorkFigure();
    int GetFirstSnapshot() const { return m_nFirstSnapshot; }
    int GetNewestSnapshot() const { return m_nNewest; }
    int GetCurrentSnapshot() const { return m_nCurrent; }
    // The copies in a slot (0 to 49); a copy equal to its figure in the previous snapshot is
    // shared with it.
    int GetSnapshotCount(int nSlot) const;
    const CDrawObj* GetSnapshotFigure(int nSlot, int nIndex) const;

    // Every figure, head first, as the container's picture and the printout show them.
    void DrawAll(CDC* pDC);

    // The figure XML: written line by line; read through the DOM, which ends with the first
    // snapshot. A text that does not parse leaves the document empty and says why to the sink.
    void Serialize(CArchive& ar) override;
    BOOL WriteXml(CArchive& ar);
    // Tabs, the text, CR LF.
    void WriteLine(CArchive& ar, int nIndent, const char* pszText, int nLength);
    BOOL GetXMLData(const WCHAR* pszText);
    // One element and its subtree; FALSE when it nests too deep, and its figure is dropped.
    BOOL SetElement(const CXmlPtr<IXMLDOMNode>& node);
    void SetFormAttribute(const char* pszElement, const char* pszAttribute, const char* pszValue);
    void SetItemAttribute(const char* pszElement, const char* pszAttribute, const char* pszValue);
    typedef std::function<void(const CString&)> ParseErrorSink;
    // A message box unless the caller gives another sink.
    void SetParseErrorSink(ParseErrorSink sink) { m_parseErrorSink = std::move(sink); }
    BOOL LastLoadFailed() const { return m_bLastLoadFailed; }
    static constexpr int kMaxXmlDepth = 10;

    // The angle of a new two-lines figure, in degrees.
    int nAngle = 90;
    // The drawing method of every shape, 1-based.
    int m_nHowTo[kHowToCount];
    // Per triangle method 2, 3, 4: three values (lengths in mm, angles in degrees).
    int m_nTriangle[9];
    // Base left, base right and apex of the triangle the preview computed.
    CPoint m_ptTriangle[3];
    COLORREF m_paperColor = 0x808080;
    COLORREF m_gridColor = 0xD0D0D0;
    int m_nGridSpan = 50;
    int m_nGridSpanDot = 0;
    int m_bSnap = 0;
    int m_nCorners = 3;
    LOGPEN m_defPen{};
    LOGBRUSH m_defBrush{};
    int m_nDefPattern = -1;
    // The figure being filled by the reader, the snapshots and the creation tool.
    CDrawObj* m_pWorkObj = nullptr;
    BOOL m_bCorner[4]{};
    // The rest of the reader's state: the depth and the element and attribute name per depth.
    int m_nDepth = 0;
    std::string m_strXmlNames[kMaxXmlDepth + 1];
    CDrawObj* m_pSpareObj = nullptr;

protected:
    typedef std::vector<std::shared_ptr<const CDrawObj>> Snapshot;
    // A new plain figure or free polygon with the source's data, through the work figure.
    CDrawObj* FreshCopy(const CDrawObj* pSrc);
    void RestoreSlot(int nSlot, CView* pView);
    void ReadProfile();
    void WriteProfile();
    void WriteFigureXml(CArchive& ar, const CDrawObj* p);
    // The corners, pen widths and over-handle sizes an item leaves out.
    void CompleteWorkFigure();
    void ReportLoadFailure(const CString& text);

    CObList m_objects;
    Snapshot m_undo[kUndoSlots];
    int m_nFirstSnapshot = -1;
    int m_nNewest = -1;
    int m_nCurrent = -1;
    CSize m_paperSize{500, 400};
    BOOL m_bEmbedded = FALSE;
    ParseErrorSink m_parseErrorSink;
    BOOL m_bLastLoadFailed = FALSE;
    // Vertices the current load may still allocate: a hostile text cannot claim memory
    // without bound.
    long long m_nVertexBudget = 0;
};
