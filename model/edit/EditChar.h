// Characters and line breaks: the leaves of the sheet.
#pragma once

#include "model/edit/EditNode.h"

class CEditChar : public CEditNode {
    DECLARE_SERIAL(CEditChar)
public:
    CEditChar();
    explicit CEditChar(WCHAR code);
    explicit CEditChar(const CStringW& text);
    // For derived classes: a reset character stamped with the type code.
    explicit CEditChar(DWORD type, int);
    ~CEditChar() override;

    void Serialize(CArchive& ar) override;
    // A character holds no nodes, nor do the characters embedded in blocks and formulas.
    BOOL CanHoldLoadedChild(const CQMXMLNode* pChild) const override;
    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    void Reset();
    void SetTextString(const CStringW& text);
    void SetText(LPCWSTR text);
    void SetCharCode(WCHAR code);
    void CopyFormat(CEditNode* pOther);
    void CopyFrom(CEditChar* pOther);
    // Where DrawText draws the text (device units) and in which colour; FALSE when it draws none.
    BOOL TextPlace(CEditMapper* pMapper, POINT* pAt, COLORREF* pColor);

protected:
    // Reset, in a constructor.
    void ResetConstructed();
    // Draws the text at the reference point with the node's colour (red inside an answer).
    void DrawText(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx);

public:
    int m_nContentKind; // 2 once given a text, 0 after a reset
};

class CEditCR : public CEditChar {
    DECLARE_SERIAL(CEditCR)
public:
    CEditCR();
    // For derived classes (formula and kanbun line breaks).
    explicit CEditCR(DWORD type, int);
    ~CEditCR() override;

    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    void SetAlignment(int alignment, CEditUndoList* pUndo);
    int GetAlignment() const;
    void SetLineFormatFromFoNode(CQMXMLNode* pElement);
    void CopyLineFormatToFoNode(CQMXMLNode* pElement);

public:
    CLineSpacingAttr m_LineFormat;
};
