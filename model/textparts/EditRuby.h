// Furigana: a group of a base text and its reading, which sits in a line like one character
// as wide as its base; a wider reading overhangs the base by its own alignment.
#pragma once

#include "model/edit/EditContainer.h"

// The reading: a one-row container, never a caret stop itself.
class CEditRubyText : public CEditContainer {
    DECLARE_SERIAL(CEditRubyText)
public:
    CEditRubyText();
    ~CEditRubyText() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
};

// The base text: the same line operations as the reading.
class CEditRubyBase : public CEditContainer {
    DECLARE_SERIAL(CEditRubyBase)
public:
    CEditRubyBase();
    ~CEditRubyBase() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
};

class CEditRuby : public CEditContainer {
    DECLARE_SERIAL(CEditRuby)
public:
    CEditRuby();
    ~CEditRuby() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    CEditNode* GetFirstLeafStop() override;

    // Child 0 when the group holds its base and its reading, else null.
    CEditRubyBase* GetBase();
    // Child 1 likewise.
    CEditRubyText* GetReading();

    // Shading, borders and serial label from an fo:inline or fo:inline-container element of
    // the print file, and back.
    void SetDecorationFromFoNode(const CQMXMLNode* pElement);
    void CopyDecorationToFoNode(CQMXMLNode* pElement);
};
