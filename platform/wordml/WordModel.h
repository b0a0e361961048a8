// The Word stand-in's document: a body of paragraphs and tables, each paragraph a row of atoms
// (characters with their run formatting, page breaks, pictures, embedded objects and the two
// ends of a phonetic guide), the page setup, and the selection at which text is typed. There is
// no layout: positions are counted in characters, as Word's character moves count them, and a
// paragraph mark counts as one.
#pragma once
#include "platform/win/WinTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Character formatting, in the terms of the Font members.
struct CWmlRunProps {
    std::u16string font;
    double size = 10.5; // points
    int colorIndex = 0; // Word's colour index; 0 automatic
    bool bold = false;
    bool italic = false;
    int underline = 0; // Word's underline kind
    bool strike = false;
    int scaling = 100;
    int script = 0; // 1 subscript, 2 superscript
    int shadingColorIndex = 0;
    int texture = 0;
    int borderLineStyle = 0;

    bool operator==(const CWmlRunProps& o) const;
    bool operator!=(const CWmlRunProps& o) const { return !(*this == o); }
};

// Paragraph formatting, in the terms of the ParagraphFormat members (lengths in points).
struct CWmlParaProps {
    int alignment = 0; // 0 left, 1 centre, 2 right, 3 justified, 4 distributed
    double leftIndent = 0;
    double rightIndent = 0;
    int lineSpacingRule = 0; // 0 single, 3 at least, 4 exactly
    double lineSpacing = 12;
    int baseLineAlignment = 4; // 0 top, 1 centre, 2 baseline, 4 automatic
};

// A picture as the package stores it: PNG bytes and the size shown, in points.
struct CWmlPicture {
    std::vector<BYTE> png;
    double width = 0;
    double height = 0;
};

// A picture or an embedded object (its compound file and class beside its picture).
struct CWmlInlineObject {
    CWmlPicture picture;
    std::vector<BYTE> compound; // empty for a plain picture
    std::u16string progId;
};

struct CWmlAtom;

// A phonetic guide over base text.
struct CWmlRuby {
    std::vector<CWmlAtom> base;
    std::u16string text;
    int alignment = 0; // Word's phonetic-guide alignment
    double raise = 0;  // points
    double size = 5;   // points
    std::u16string font;
};

struct CWmlAtom {
    enum Kind : BYTE { Char, PageBreak, Inline, RubyStart, RubyEnd };
    Kind kind = Char;
    char16_t ch = 0;
    std::shared_ptr<const CWmlRunProps> props;
    std::shared_ptr<CWmlInlineObject> object; // Inline
    std::shared_ptr<CWmlRuby> ruby;           // RubyStart
};

struct CWmlParagraph {
    CWmlParaProps props;
    std::vector<CWmlAtom> atoms;
};

class CWmlTable;
struct CWmlCell;

// A sequence of paragraphs and tables: the body, or the content of one table cell. It always
// ends with a paragraph.
struct CWmlStory {
    struct Block {
        std::unique_ptr<CWmlParagraph> para;
        std::unique_ptr<CWmlTable> table;
    };
    std::vector<Block> blocks;
    CWmlCell* owner = nullptr; // the cell, or null for the body

    CWmlStory();
    CWmlParagraph* Para(size_t block) const {
        return block < blocks.size() ? blocks[block].para.get() : nullptr;
    }
};

struct CWmlCell {
    CWmlStory story;
    CWmlTable* table = nullptr;
    int row = 0; // from 0
    int column = 0;
    bool vertical = false;
};

class CWmlTable {
public:
    CWmlTable(CWmlStory* parent, int rows, int columns, const CWmlParaProps& props);
    int Rows() const { return m_nRows; }
    int Columns() const { return m_nColumns; }
    // From 1, as Word counts; null outside the table.
    CWmlCell* Cell(int row, int column);
    CWmlCell* CellAt(size_t index) { return index < m_cells.size() ? m_cells[index].get() : nullptr; }
    size_t CellCount() const { return m_cells.size(); }
    CWmlStory* Parent() const { return m_pParent; }

    std::vector<double> rowHeights;   // points, 0 none (from 0)
    std::vector<double> columnWidths; // points, 0 none
    double leftIndent = 0;            // points
    int autoFit = 0;
    // Members reached by identifier that have no effect here, as they were set.
    std::map<long, double> kept;

private:
    CWmlStory* m_pParent;
    int m_nRows;
    int m_nColumns;
    std::vector<std::unique_ptr<CWmlCell>> m_cells; // row by row
};

struct CWmlPos {
    size_t block = 0;
    size_t offset = 0;
    bool operator==(const CWmlPos& o) const { return block == o.block && offset == o.offset; }
    bool operator<(const CWmlPos& o) const {
        return block < o.block || (block == o.block && offset < o.offset);
    }
};

// A stretch of one story, or a table or one of its columns as a whole.
struct CWmlRange {
    CWmlStory* story = nullptr;
    CWmlPos start;
    CWmlPos end;
    CWmlTable* table = nullptr; // a table selection
    int column = 0;             // with table: 0 the whole table, else that column (from 1)
    bool IsEmpty() const { return !table && start == end; }
};

struct CWmlPageSetup {
    double pageWidth = 595.3; // points
    double pageHeight = 841.9;
    double topMargin = 72;
    double bottomMargin = 72;
    double leftMargin = 90;
    double rightMargin = 90;
    double gutter = 0;
    double headerDistance = 36;
    double footerDistance = 36;
    int orientation = 0;
    int columns = 1;
    int verticalAlignment = 0;
    bool vertical = false; // the section's text runs top to bottom, right to left
    bool lineNumbering = false;
    // Settings kept as they were set, with no effect on the package.
    std::map<std::u16string, double> kept;
};

class CWmlDocument {
public:
    CWmlDocument();

    CWmlPageSetup page;
    CWmlStory body;
    CWmlRange selection;
    // What typed text is formatted with.
    CWmlRunProps insertProps;

    // --- typing at the selection (a selection that is not empty is replaced) ---
    void TypeText(const std::u16string& text);
    void TypeParagraph();
    void TypeBackspace();
    void InsertPageBreak();
    void InsertInline(std::shared_ptr<CWmlInlineObject> object);

    // --- formatting of a range (the selection's also sets what is typed next) ---
    void ApplyRunProps(const CWmlRange& range, const std::function<void(CWmlRunProps&)>& change);
    std::vector<CWmlParagraph*> Paragraphs(const CWmlRange& range);
    // The ranges of a story, a table, a cell.
    CWmlRange WholeStory(CWmlStory* story) const;
    CWmlRange TableRange(CWmlTable* table) const;
    // The base text of the range becomes one phonetic guide; the selection then stands just
    // before it. FALSE when the range is empty or spans paragraphs.
    BOOL MakeRuby(const CWmlRange& range, std::shared_ptr<CWmlRuby> ruby);

    // --- moves, in characters; each returns how far it went ---
    // From a selection that is not empty, the first step collapses it to the end (or start).
    long Move(long count);
    long MoveStart(long count);
    // The start of page n (from 1), counting the explicit page breaks; the last page beyond.
    CWmlPos PageStart(long page) const;
    // The table's new place: the selection in its first cell.
    CWmlTable* AddTable(const CWmlRange& at, int rows, int columns);
    CWmlTable* SelectionTable() const;
    CWmlCell* SelectionCell() const;

    // The inline pictures and objects in document order.
    std::vector<CWmlInlineObject*> InlineObjects();
    // The left edge of the selection's paragraph from the page's edge, in points.
    double SelectionLeftEdge() const;

private:
    // Where typing goes: the selection collapsed (after its content is deleted).
    CWmlPos Insertion();
    void DeleteRange(const CWmlRange& range);
    void InsertAtoms(std::vector<CWmlAtom> atoms);
    bool StepForward(CWmlStory*& story, CWmlPos& pos) const;
    bool StepBack(CWmlStory*& story, CWmlPos& pos) const;
    void Normalize(CWmlStory* story, CWmlPos& pos) const;
    size_t BlockOf(const CWmlTable* table) const;
    std::shared_ptr<const CWmlRunProps> SharedProps();

    std::shared_ptr<const CWmlRunProps> m_props; // the last shared copy of insertProps
};
