// Kanbun blocks: one character of classical Chinese with its reading marks in fixed parts
// around it, the kanbun character and line break the parts hold, and the edit root of the
// kunten settings dialog.
#pragma once

#include "model/edit/EditChar.h"
#include "model/edit/EditContainer.h"

class CEditKunten;
class CEditOkurigana;
class CEditUndoList;

class CEditKanChar : public CEditChar {
    DECLARE_SERIAL(CEditKanChar)
public:
    CEditKanChar();
    explicit CEditKanChar(WCHAR code);
    explicit CEditKanChar(const CStringW& text);
    ~CEditKanChar() override;

    // Text, content kind and the whole character format of another character.
    CEditKanChar* CopyFrom(const CEditChar* pSource);

protected:
    // For the kanbun line break: a kanbun character stamped with another type code.
    CEditKanChar(DWORD type, int);
};

class CEditKanCR : public CEditKanChar {
    DECLARE_SERIAL(CEditKanCR)
public:
    CEditKanCR();
    ~CEditKanCR() override;

    void Serialize(CArchive& ar) override;

public:
    CLineSpacingAttr m_LineFormat;
};

#if !QM_MODEL_FIGURE
class CEditKan : public CEditContainer {
    DECLARE_SERIAL(CEditKan)
public:
    CEditKan();
    ~CEditKan() override;

    // Loading refuses a block whose parts do not match its frame mode.
    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    CEditNode* GetFirstLeafStop() override;

    void BuildFrame(BOOL hyphen);
    void RebuildFrame(const CEditKanChar* pTemplate, BOOL hyphen);
    void BuildFrameFromText(const CStringW& text, BOOL hyphen, const LOGFONTA* pFont);
    void ApplyPartFontSizes(CEditUndoList* pUndo);
    void SetFrameMode(int mode, CEditCaret* pCaret, CEditUndoList* pUndo);
    void LockFrame(BOOL lock);

    // True when the children are the full set of parts of the frame mode, in order.
    BOOL HasFullFrame();

    // The parts of the current form; null when the form lacks the part or the block does not
    // hold its full set of parts.
    CEditKunten* GetPart0();    // opening bracket
    CEditKunten* GetPart1();    // main text
    CEditOkurigana* GetPart2(); // kana right
    CEditOkurigana* GetPart3(); // kana left
    CEditKunten* GetPart4();    // punctuation (standard form)
    CEditKunten* GetPart5();    // return marks
    CEditKunten* GetPart6();    // closing bracket (standard form)

    BOOL GetPart0Text(CStringW* pOut);
    BOOL GetPart4Text(CStringW* pOut);
    BOOL GetPart5Text(CStringW* pOut);
    BOOL GetPart6Text(CStringW* pOut);
    void SetPart0Text(const CStringW& text, const LOGFONTA* pFace);
    void SetPart4Text(const CStringW& text, const LOGFONTA* pFace);
    void SetPart5Text(const CStringW& text, const LOGFONTA* pFace);
    void SetPart6Text(const CStringW& text, const LOGFONTA* pFace);

private:
    void BuildParts(BOOL hyphen, CEditKanChar* pMain, const LOGFONTA* pMainFont);
    // Font height and width of the main character; false when there is none.
    BOOL GetMainCell(LONG* pWidth, LONG* pHeight, LOGFONTA* pFont);
    void ReplacePartText(CEditContainer* pPart, const CStringW& text, const LOGFONTA* pFace);

public:
    int m_nFrameMode;      // 0 standard form, seven parts; 1 hyphen form, five parts
    CEditKanChar m_Hyphen; // reserves the place of the hyphen in the hyphen form
};

class CEditEditKan : public CEditEdit {
    DECLARE_SERIAL(CEditEditKan)
public:
    CEditEditKan();
    ~CEditEditKan() override;

    CEditNode* GetFirstLeafStop() override;
};
#endif
