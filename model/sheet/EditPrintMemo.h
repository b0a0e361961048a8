// Inside the sheet root: the pagination state and what the last layout was made of, so that
// a relayout after an edit can keep every paragraph the edit did not reach.
#pragma once

#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SheetPageState {
    int p = 1, c = 0, cx = 0, rx = 0, ry = 0, rh = 0, pw = 0, nf = 0, n = 0;
    bool pageBreak = false;
    int boxesInColumn = 0;  // boxes other than the name field in the current column
    bool underName = false; // the page's name field stands alone above the next box

    bool operator==(const SheetPageState& o) const {
        return p == o.p && c == o.c && cx == o.cx && rx == o.rx && ry == o.ry && rh == o.rh && pw == o.pw &&
               nf == o.nf && n == o.n && pageBreak == o.pageBreak && boxesInColumn == o.boxesInColumn &&
               underName == o.underName;
    }
    bool operator!=(const SheetPageState& o) const { return !(*this == o); }
};

// A stamp of a paragraph's own fields that its layout reads (type, visibility, format, fixed
// size, question tags) and of its list of children. What lies deeper is the edit's to note.
std::uint64_t ParagraphStampOf(CEditNode* pNode);

// The sheet-wide settings a layout depends on.
struct SheetLayoutInputs {
    int geometry[16];
    int vertical, verticalSwitch, layoutMode, layerCount;
    int pageFlags[SHEET_PAGE_RECORDS];
    bool operator==(const SheetLayoutInputs& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

const char kArrangeMoved = 2, kArrangeSplit = 3;

struct CEditPrint::LayoutMemo {
    struct Child {
        CEditNode* node;
        std::uint64_t stamp;   // after its layout
        SheetPageState before; // the pagination as the child's layout began
        int sharedIn;          // a paragraph's shared indent as its layout began
        int sharedOut;         // a question text's indent, as it handed it on
        bool shared;           // it handed one on
        bool keepable;         // what its layout did can be repeated without it
        int y;                 // the y its layout was given
        bool floats;           // it holds floating frames of its own
    };
    bool measured = false; // the records belong to the last measuring pass
    bool arranged = false; // and the arrangement after it was done
    SheetLayoutInputs inputs;
    std::vector<Child> children;
    std::unordered_map<CEditNode*, int> index;
    std::unordered_set<CEditNode*> edited; // paragraphs noted since the last measuring pass
    // Set by a relayout for the arrangement after it: which children must be placed again (0
    // none, 1 placed, kArrangeMoved its boxes moved as they were, kArrangeSplit its lines moved
    // into boxes split again).
    std::vector<char> arrange;
    bool useArrangeMask = false;
};

// One measuring pass: the records it makes, and with an earlier layout what it may keep.
struct CEditPrint::RelayoutPass {
    const LayoutMemo* pOld = nullptr;
    std::unordered_map<CEditNode*, int>* pOldIndex = nullptr; // pOld's, to keep where the children stay
    std::vector<std::uint64_t> stampsBefore; // by child index, with pOld; 0 for an edited child
    std::vector<LayoutMemo::Child> records;
    std::vector<char> arrange;
    int measured = 0;   // children laid out again
    int moved = 0;      // children kept as measured but placed elsewhere
    int current = -1;   // the child being measured
    bool stops = false; // a page wants a name field the layer does not have

    // A question text handing its indent on to its question's parts.
    void Shared(CEditSentence* pText, int indent) {
        if (current < 0) return;
        LayoutMemo::Child& r = records[(size_t)current];
        if ((CEditNode*)pText != r.node) {
            r.keepable = false;
            return;
        }
        r.shared = true;
        r.sharedOut = indent;
    }
};
