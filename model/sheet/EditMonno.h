// Question numbers: a character-like node at the start of a question's text that shows the
// big (CEditDmonno) or small (CEditMonno) index of its paragraph in one of fifteen styles.
// The number is not stored; it is rebuilt on every layout.
#pragma once

#include "model/edit/EditChar.h"
#include "model/sheet/SheetTypes.h"

// The shared part of both number classes.
class CEditNumberBase : public CEditChar {
public:
    CEditNumberBase(DWORD type, int style);
    ~CEditNumberBase() override;

    void Serialize(CArchive& ar) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    void SetStyle(int style);
    // The text of number n in a style; small numbers have their own padding.
    static CStringW BuildNumberText(int n, int style, BOOL small, BOOL vertical);
    // Whether the style draws a box around the number.
    static BOOL StyleHasBox(int style) { return style == 2; }

public:
    int m_nStyle;
    int m_nLeftInset;
    RECT m_rcBox;
    int m_nBoxWidth;
    int m_nBoxHeight;

protected:
    BOOL IsSmall() const { return NodeTypeOf(this) == NodeCode::EditMonno; }
};

class CEditDmonno : public CEditNumberBase {
    DECLARE_SERIAL(CEditDmonno)
public:
    explicit CEditDmonno(int style = 0);
    ~CEditDmonno() override;
};

class CEditMonno : public CEditNumberBase {
    DECLARE_SERIAL(CEditMonno)
public:
    explicit CEditMonno(int style = 0);
    ~CEditMonno() override;
};
