// Undo records and undo groups. Node operations append their records before they change
// anything; the editing window replays a group backwards to undo and forwards to redo.
#pragma once

#include "model/core/StringW.h"
#include "platform/afx/Afx.h"

#include <vector>

class CEditNode;

namespace UndoOp {
constexpr int FixedSize = 2;
constexpr int FontSize = 3;
constexpr int Bold = 16;
constexpr int Italic = 17;
constexpr int Face = 20;
constexpr int TextColor = 21;
constexpr int ShadingColor = 22;
constexpr int ShadingPattern = 23;
constexpr int FlatWidth = 24;
constexpr int CondensedWidth = 25;
constexpr int Subscript = 26;
constexpr int Superscript = 27;
constexpr int LogFont = 31;
constexpr int UnderlineKind = 33;
constexpr int UnderlineWidth = 34;
constexpr int StrikeKind = 35;
constexpr int StrikeWidth = 36;
constexpr int BorderKind = 65;
constexpr int BorderWidth = 66;
constexpr int KanUnderlineKind = 67;
constexpr int KanUnderlineWidth = 68;
constexpr int BlockUnderlineKind = 69;
constexpr int BlockUnderlineWidth = 70;
constexpr int Alignment = 129;
constexpr int LeaveNameField = 257;
constexpr int EnterNameField = 258;
constexpr int KanFrameMode = 272;
constexpr int SerialStyle = 513;
constexpr int SerialSize = 514;
constexpr int SerialFace = 515;
constexpr int SerialNumber = 516;
constexpr int SerialText = 517;

constexpr int InsertBit = 0x10000;
constexpr int RemoveBit = 0x20000;
constexpr int InsertedBefore = 0x10002;
constexpr int InsertedAt = 0x10003;
constexpr int NameFieldPlaced = 0x10101;
constexpr int RemovedForward = 0x20001;
constexpr int RemovedBackward = 0x20002;
constexpr int RemovedAt = 0x20003;
constexpr int NameFieldRemoved = 0x20101;
} // namespace UndoOp

class CEditUndoRecord : public CObject {
public:
    CEditUndoRecord();
    ~CEditUndoRecord() override;

    void SetValues(int op, CEditNode* pNode, int oldValue, intptr_t newValue);
    void SetTexts(int op, CEditNode* pNode, const CString& oldText, const CString& newText);
    void SetWideTexts(int op, CEditNode* pNode, const CStringW& oldText, const CStringW& newText);
    void SetFonts(int op, CEditNode* pNode, const LOGFONTA& oldFont, const LOGFONTA& newFont);
    void SetSizes(int op, CEditNode* pNode, SIZE oldSize, SIZE newSize);
    void SetStructural(int op, CEditNode* pNode, CEditNode* pRef, int value, void* pObject);
    void SetIndexed(int op, CEditNode* pNode, CEditNode* pRef, int index, CEditNode* pParent, int value,
                    void* pObject);

public:
    int m_nOperation;
    CEditNode* m_pNode;
    CEditNode* m_pRef;
    CEditNode* m_pParent;
    int m_nIndex;
    int m_nOldValue;
    intptr_t m_nNewValue; // a value, or an object pointer the recorder attaches (not owned)
    LOGFONTA m_OldFont;
    LOGFONTA m_NewFont;
    SIZE m_OldSize;
    SIZE m_NewSize;
    CString m_strOld;
    CString m_strNew;
    CStringW m_wstrOld;
    CStringW m_wstrNew;
};

class CEditUndoList : public CObject {
public:
    CEditUndoList();
    ~CEditUndoList() override;

    CEditUndoRecord* AddValueRecord(int op, CEditNode* pNode, int oldValue, int newValue);
    CEditUndoRecord* AddTextRecord(int op, CEditNode* pNode, const CString& oldText, const CString& newText);
    CEditUndoRecord* AddWideTextRecord(int op, CEditNode* pNode, const CStringW& oldText,
                                       const CStringW& newText);
    CEditUndoRecord* AddFontRecord(int op, CEditNode* pNode, const LOGFONTA& oldFont,
                                   const LOGFONTA& newFont);
    CEditUndoRecord* AddSizeRecord(int op, CEditNode* pNode, SIZE oldSize, SIZE newSize);
    CEditUndoRecord* AddRecord(int op, CEditNode* pNode, CEditNode* pRef, int value, void* pObject);
    CEditUndoRecord* AddIndexedRecord(int op, CEditNode* pNode, CEditNode* pRef, int index,
                                      CEditNode* pParent, int value, void* pObject);

    int GetCount() const { return (int)m_Records.size(); }
    CEditUndoRecord* GetAt(int i) const { return m_Records[(size_t)i]; }

private:
    std::vector<CEditUndoRecord*> m_Records;
};

// Applies one record's attribute or structural change: undo writes the old state, redo the
// new one. Nodes detached by the replay are appended to pRemoved (when given). The caret
// node a structural record moves to is returned through ppCaret. Returns 0 for a code that is
// not known (the replay then ends without refresh) and for the editing-mode codes, which
// belong to the editing window; 1 otherwise.
int ApplyUndoRecord(CEditUndoRecord* pRec, BOOL undo, std::vector<CEditNode*>* pRemoved, CEditNode** ppCaret);
// Replays a whole group: undo from the last record to the first, redo from the first to the
// last. A record that is not applied is passed over and the others still apply; the result is
// then 0 (no refresh), else 1.
int ReplayUndoList(CEditUndoList* pList, BOOL undo, std::vector<CEditNode*>* pRemoved, CEditNode** ppCaret);
