// The base of every sheet and formula node: the layout record, the character format with
// its undo-recording setters, font preparation, serial renumbering and the virtual interface
// of hit testing, layout, drawing, editing and caret movement.
#pragma once

#include "model/core/QMXMLNode.h"
#include "model/core/StringW.h"
#include "model/core/FormatAttr.h"
#include "model/edit/EditLayout.h"
#include "model/edit/NodeCodes.h"

class CDC;
class CFont;
class CString;
class CEditMapper;
class CEditCaret;
class CEditUndoList;
class CDefaultFonts;

class CEditNode : public CQMXMLNode {
    DECLARE_SERIAL(CEditNode)
public:
    CEditNode();
    explicit CEditNode(DWORD type);
    ~CEditNode() override;

    void Serialize(CArchive& ar) override;
    // Sheet and formula nodes hold sheet and formula nodes only.
    BOOL CanHoldLoadedChild(const CQMXMLNode* pChild) const override;

    // --- virtual interface, in slot order ---
    virtual CEditNode* HitTest(int x, int y, int* pAfter);
    virtual void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx);
    // Returns the top of the placed frame (characters) or its bottom (objects); 0 by default.
    virtual int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical);
    virtual void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx);
    virtual void DrawSelection(CDC* pDC, CEditMapper* pMapper, CEditCaret* pCaret);
    virtual void ApplyToSelection(CEditCaret* pCaret, const LOGFONTA* pFont);
    virtual int InsertCharCode(CEditCaret* pCaret, const CString& text, CEditUndoList* pUndo);
    virtual int InsertChar(CEditCaret* pCaret, const CStringW& text, CEditUndoList* pUndo);
    virtual int InsertString(CEditCaret* pCaret, const CStringW& text, CEditUndoList* pUndo);
    virtual int DeleteBackward(CEditCaret* pCaret, CEditUndoList* pUndo);
    virtual int DeleteForward(CEditCaret* pCaret, CEditUndoList* pUndo);
    virtual int InsertLineBreak(CEditCaret* pCaret, CEditUndoList* pUndo);
    virtual CEditNode* CaretBackward(CEditCaret* pCaret, BOOL extend);
    virtual CEditNode* CaretForward(CEditCaret* pCaret, BOOL extend);
    virtual CEditNode* CaretPrevLine(CEditCaret* pCaret, BOOL extend);
    virtual CEditNode* CaretNextLine(CEditCaret* pCaret, BOOL extend);
    virtual CEditNode* CaretLineEnd(CEditCaret* pCaret, BOOL extend);
    virtual CEditNode* CaretLineStart(CEditCaret* pCaret, BOOL extend);
    virtual CEditNode* GetFirstLeafStop();
    virtual CEditNode* GetLastLeafStop();
    virtual int CountLineBreaks();
    virtual CEditNode* GetPrevLineBreak();
    virtual CEditNode* GetNextLineBreak();
    virtual CEditNode* GetPrevNode(int* pAtBreak);
    virtual CEditNode* GetNextNode(int* pAtBreak);
    virtual CEditNode* GetLineStart();
    virtual CEditNode* GetLineEnd();
    virtual CEditNode* GetPrevLineNode(CEditCaret* pCaret);
    virtual CEditNode* GetNextLineNode(CEditCaret* pCaret);
    virtual CEditNode* GetFirstCaretStop();
    virtual CEditNode* GetLastCaretStop();
    virtual void SetFontSizeDeep(SIZE size, BOOL self, CEditUndoList* pUndo);
    virtual void SetFaceDeep(LPCSTR face, BOOL self, BOOL keepGaiji, CEditUndoList* pUndo);
    virtual void SetTextSizeDeep(SIZE size, BOOL self, CEditUndoList* pUndo);
    virtual void ApplyDefaultFonts(CDefaultFonts* pFonts, CEditUndoList* pUndo);
    virtual void ApplyDefaultSize(CDefaultFonts* pFonts, CEditUndoList* pUndo);

    // --- selection helpers ---
    BOOL GetSelectionRange(CEditCaret* pCaret, int* pFirst, int* pLast);
    int DeleteSelection(CEditCaret* pCaret, CEditUndoList* pUndo);

    // --- attribute setters; each records undo first when given a list ---
    void SetFontSize(SIZE size, CEditUndoList* pUndo);
    void SetBold(BOOL bold, CEditUndoList* pUndo);
    void SetItalic(int italic, CEditUndoList* pUndo);
    int SetFaceFromName(LPCSTR face, CEditUndoList* pUndo);
    void SetTextColor(COLORREF color, CEditUndoList* pUndo);
    void SetShadingColor(COLORREF color, CEditUndoList* pUndo);
    void SetShadingPattern(int pattern, CEditUndoList* pUndo);
    void SetFlatWidth(BOOL on, CEditUndoList* pUndo);
    void SetCondensedWidth(BOOL on, CEditUndoList* pUndo);
    void SetSubscript(BOOL on, CEditUndoList* pUndo);
    void SetSuperscript(BOOL on, CEditUndoList* pUndo);
    void SetLogFont(const LOGFONTA* pFont, CEditUndoList* pUndo);
    void SetUnderlineKind(int kind, CEditUndoList* pUndo);
    void SetUnderlineWidth(int width, CEditUndoList* pUndo);
    void SetStrikeKind(int kind, CEditUndoList* pUndo);
    void SetStrikeWidth(int width, CEditUndoList* pUndo);
    void SetBorderKind(int kind, CEditUndoList* pUndo);
    void SetBorderWidth(int width, CEditUndoList* pUndo);
    void SetKanUnderlineKind(int kind, CEditUndoList* pUndo);
    void SetKanUnderlineWidth(int width, CEditUndoList* pUndo);
    void SetBlockUnderlineKind(int kind, CEditUndoList* pUndo);
    void SetBlockUnderlineWidth(int width, CEditUndoList* pUndo);
    void SetSerialStyle(int style, CEditUndoList* pUndo);
    void SetSerialFontSize(int size, CEditUndoList* pUndo);
    void SetSerialFace(LPCSTR face, CEditUndoList* pUndo);
    void SetSerialNumber(int number, CEditUndoList* pUndo);
    void SetSerialText(LPCWSTR text, CEditUndoList* pUndo);

    // --- queries and flags ---
    BOOL IsVisible();
    BOOL IsCaretStop();
    CEditNode* GetEditParent() { return static_cast<CEditNode*>(GetParent()); }
    CEditNode* GetEditChild(int i) { return static_cast<CEditNode*>(GetChildAt(i)); }
    int GetBigQuestionIndex();
    int GetSmallQuestionIndex();
    int GetPartKind();
    void SetCaretStopDeep(BOOL on);
    void SetRelayoutDeep(BOOL on);
    void SetSentenceDirty(int value);
    BOOL HasSameFormat(CEditNode* pOther);
    BOOL HasSameRunFormat(CEditNode* pOther);
    // Nearest node, this one included, whose type code is exactly the code.
    CEditNode* FindEnclosing(DWORD code);
    // This node or an ancestor carries any bit of the mask.
    BOOL HasAncestorBits(DWORD mask);

    // --- format conversions ---
    int SyncFormatFromLogFont();
    // The font and decoration records as the LOGFONT gives them; the node is left as it is.
    void FormatFromLogFont(CFontAttr* pFont, CDecorationAttr* pDecoration) const;
    void SyncLogFontFromFormat();
    void SetFormatFromFoNode(CQMXMLNode* pElement);
    void CopyFormatToFoNode(CQMXMLNode* pElement);

    // --- font preparation ---
    void PrepareLayoutLogFont(LOGFONTA* pOut);
    void PrepareDisplayLogFont(LOGFONTA* pOut, int vertical);
    BOOL CreateLayoutFont(CFont* pFont, CEditMapper* pMapper);
    BOOL CreateDisplayFont(CFont* pFont, CEditMapper* pMapper);
    // The record CreateDisplayFont creates the font from.
    LOGFONTA DisplayLogFont(CEditMapper* pMapper);

    int RenumberSerials(int next, int style, int kind, int width);

    // Styles of the question numbers below this node (the sheet's numbering commands); defined
    // with the number classes.
    void SetBigNumberStyleAll(int style);
    void SetSmallNumberStyleAll(int style);
    int FindBigNumberStyle();
    int FindSmallNumberStyle();

    // Restores every block to its constructed defaults (not the tree fields).
    void ResetNodeFormat();

private:
    // The layout record and the serial and overhang fields, as constructed.
    void ResetNodeFields();

public:
    EDIT_LAYOUT_INFO m_Layout;
    CFontAttr m_FontAttr;
    CColorAttr m_ColorAttr;
    CShadingBorderAttr m_ShadingAttr;
    CScriptAttr m_ScriptAttr;
    CPairAttr m_FixedSize;
    CDecorationAttr m_DecorationAttr;
    CBangoAttr m_BangoAttr;
    int m_nSerial;    // computed serial number, not stored
    int m_nSerialRun; // bit 0 starts a serial run, bit 1 ends one; not stored
    int m_nOverhangLeft;
    int m_nOverhangRight;
};

// Reads a length-prefixed raw block: at most the block's size goes into it, any excess is
// skipped, a short block leaves the rest as it was.
void ReadRawBlock(CArchive& ar, void* block, UINT size);
// Writes the size, then the block's bytes.
void WriteRawBlock(CArchive& ar, const void* block, UINT size);
