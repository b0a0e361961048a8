// Pieces of the sheet's node tree that both word-processor writers read the same way: node
// kinds, blanks for hidden answers, numbered-underline labels, score marks, nodes borrowed by a
// scratch paragraph, and the formula and kunten files made from them.
#pragma once

#include "model/core/FormatAttr.h"
#include "model/sheet/SheetTypes.h"
#include "platform/afx/String.h"

#include <vector>

class CEditNode;
class CEditPrint;
class CEditSentence;
class CPrintStorage;
class CQMXMLNode;

inline bool IsLineBreakNode(const CQMXMLNode* p) {
    return (NodeTypeOf(p) & NodeBits::LineBreak) != 0;
}

inline bool IsCharacterNode(const CQMXMLNode* p) {
    return (NodeTypeOf(p) & NodeBits::Character) != 0;
}

// The blank of a character's width, for hidden answers: a space for a single-byte character,
// U+3000 otherwise.
const WCHAR* BlankOf(const CStringW& text);

// A face without the vertical form's leading "@".
const char* HorizontalFace(const char* face);

// The sheet a node belongs to; null outside a sheet.
CEditPrint* SheetOfNode(CEditNode* pNode);

// The label of a character's numbered underline, by its serial style and number.
CStringW SerialLabelOf(const CEditNode* pChar);

// A question number's text in its pieces: a leading U+3000 and, for a small number, a trailing
// one, each typed in the default format, and between them the number in its own.
struct QUESTION_NUMBER_PIECES {
    bool bLeadingSpace = false;
    CStringW strNumber;
    bool bTrailingSpace = false;
    bool bFramed = false; // number style 2
};
QUESTION_NUMBER_PIECES SplitQuestionNumber(CEditNode* pNumber);

// Score marks are written only when they show points of their own.
bool IsScoreMarkWritten(const CHaitenAttr& score);

// The children borrowed by a scratch paragraph go back to their parent however the call ends;
// the scratch paragraph deletes only what it owns.
class CBorrowedNodes {
public:
    CBorrowedNodes(CEditSentence& scratch, const std::vector<CEditNode*>& nodes);
    ~CBorrowedNodes() { GiveBack(); }
    CBorrowedNodes(const CBorrowedNodes&) = delete;
    CBorrowedNodes& operator=(const CBorrowedNodes&) = delete;
    void GiveBack();

private:
    CEditSentence& m_Scratch;
    std::vector<CEditNode*> m_Nodes;
    std::vector<CQMXMLNode*> m_Parents;
};

// A temporary file goes when the call ends, whatever became of it.
class CTemporaryFile {
public:
    explicit CTemporaryFile(const CString& path) : m_strPath(path) {}
    ~CTemporaryFile();
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;
    const CString& GetPath() const { return m_strPath; }

private:
    CString m_strPath;
};

// A question number of style 2 is framed for the call only.
class CNumberBorder {
public:
    CNumberBorder(CEditNode* pNumber, bool framed);
    ~CNumberBorder();
    CNumberBorder(const CNumberBorder&) = delete;
    CNumberBorder& operator=(const CNumberBorder&) = delete;

private:
    CEditNode* m_pNumber;
    CShadingBorderAttr m_Saved;
};

// A formula inside an in-text answer is converted as one (mode 2); its own mode comes back.
class CFormulaMode {
public:
    explicit CFormulaMode(CEditNode* pFormula);
    ~CFormulaMode();
    CFormulaMode(const CFormulaMode&) = delete;
    CFormulaMode& operator=(const CFormulaMode&) = delete;

private:
    CEditNode* m_pFormula;
    int m_nSaved;
};

// A run of kanbun blocks from the child `first` on, with the line breaks between them, as long
// as they share its layout box; invisible score marks are passed over.
struct KANBUN_RUN {
    std::vector<CEditNode*> nodes;
    int nLast = 0;                 // index of the last child taken
    bool bNearEnd = false;         // a line break taken is one of the container's last two children
    CEditNode* pStopper = nullptr; // the child of the same box and another kind that ended the run
    // The run ends on a line break and a child of another kind follows it.
    bool EndsBeforeOtherKind() const;
};
KANBUN_RUN GatherKanbunRun(CEditNode* pContainer, int first);

// The nodes as a formula (".QMI") or kunten (".QMH") file in the temporary folder, placed at
// their layout box less the indent; the file's path. Throws when no file can be made; a form
// that does not save leaves no file, so the insertion that follows fails in its turn.
CString WriteDocumentFormFile(CPrintStorage& storage, CEditNode* pContainer,
                              const std::vector<CEditNode*>& nodes, BOOL bKanbun, int indent,
                              CWriteContext* pCtx);
