// Tables: a grid of cells standing in a paragraph like one large character. Rows take the
// height of their highest cell, columns the width of their widest; each cell draws its frame.
#pragma once

#include "model/edit/EditContainer.h"
#include "model/sheet/SheetTypes.h"

class CEditTable : public CEditContainer {
    DECLARE_SERIAL(CEditTable)
public:
    CEditTable();
    ~CEditTable() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    CEditNode* GetFirstLeafStop() override;

    void CreateCells(int rows, int columns);
    // The cell of row r, column c (both from 0), or null off the grid.
    CEditNode* GetCell(int r, int c);
    // The child count matches rows x columns.
    BOOL IsGridValid();

public:
    int m_nRows;
    int m_nColumns;
};

class CEditCell : public CEditContainer {
    DECLARE_SERIAL(CEditCell)
public:
    CEditCell();
    ~CEditCell() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    CEditNode* CaretBackward(CEditCaret* pCaret, BOOL extend) override;
    CEditNode* CaretForward(CEditCaret* pCaret, BOOL extend) override;

    // Solid frame of 0.5 pt and the closing line break.
    void InitContent();
};
