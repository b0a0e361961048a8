/*
 * Edits a document held as a tree: a story is a list of blocks, each a paragraph or a table, and
 * each table cell has a story of its own. Paragraphs are lists of atoms, and a position is a block
 * index with an atom offset. The typing methods first call Insertion, which turns the selection
 * into a caret, then change the atoms there and set the caret anew. Moving out of a cell relies on
 * the back pointers from story to cell, cell to table and table to parent story. Blocks are
 * addressed by index, so a position kept across an edit may need Normalize.
 */
#include "platform/wordml/WordModel.h"

#include <algorithm>

namespace {

// Null stands for a block that holds a table and counts as length 0.
size_t Length(const CWmlParagraph* p) {
    return p ? p->atoms.size() : 0;
}

// Phonetic guides whose other end was deleted go with what is left of them.
void RepairRubies(CWmlParagraph* p) {
    std::vector<CWmlAtom>& a = p->atoms;
    std::vector<CWmlAtom> kept;
    kept.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // A guide is two neighbouring atoms, so each end is kept only if its partner stands
        // directly beside it.
        if (a[i].kind == CWmlAtom::RubyStart && (i + 1 >= a.size() || a[i + 1].kind != CWmlAtom::RubyEnd))
            continue;
        // The atom looked back at may already have been moved out, so this relies on the move
        // leaving its kind unchanged.
        if (a[i].kind == CWmlAtom::RubyEnd && (i == 0 || a[i - 1].kind != CWmlAtom::RubyStart)) continue;
        kept.push_back(std::move(a[i]));
    }
    a.swap(kept);
}

} // namespace

bool CWmlRunProps::operator==(const CWmlRunProps& o) const {
    // SharedProps decides by this comparison whether to reuse formatting. A field left out here
    // would let newly typed text keep the old value of that field.
    return font == o.font && size == o.size && colorIndex == o.colorIndex && bold == o.bold &&
           italic == o.italic && underline == o.underline && strike == o.strike && scaling == o.scaling &&
           script == o.script && shadingColorIndex == o.shadingColorIndex && texture == o.texture &&
           borderLineStyle == o.borderLineStyle;
}

// A story starts with one empty paragraph. WholeStory and the table constructor count on at least
// one block being there.
CWmlStory::CWmlStory() {
    blocks.emplace_back();
    blocks.back().para.reset(new CWmlParagraph);
}

CWmlTable::CWmlTable(CWmlStory* parent, int rows, int columns, const CWmlParaProps& props)
    : rowHeights(rows, 0.0), columnWidths(columns, 0.0), m_pParent(parent), m_nRows(rows),
      m_nColumns(columns) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            std::unique_ptr<CWmlCell> cell(new CWmlCell);
            // These raw back pointers hold because each cell is allocated on its own: growing the
            // vector moves the owners, not the cells.
            cell->table = this;
            cell->row = r, cell->column = c;
            cell->story.owner = cell.get();
            cell->story.blocks[0].para->props = props;
            // Cells are stored row by row, so a cell's index is row * columns + column, with both
            // counted from 0. Cell, StepForward and StepBack work with the same order.
            m_cells.push_back(std::move(cell));
        }
}

// Rows and columns count from 1 here, unlike the fields in the cell: in a table of 3 columns,
// Cell(2, 1) is index 3. Anything outside the table gives null.
CWmlCell* CWmlTable::Cell(int row, int column) {
    if (row < 1 || row > m_nRows || column < 1 || column > m_nColumns) return nullptr;
    return m_cells[(size_t)(row - 1) * m_nColumns + (column - 1)].get();
}

CWmlDocument::CWmlDocument() {
    selection = WholeStory(&body);
}

std::shared_ptr<const CWmlRunProps> CWmlDocument::SharedProps() {
    // A new object is made when insertProps has changed, never an edit of the old one, because
    // atoms typed earlier still share it.
    if (!m_props || *m_props != insertProps) m_props = std::make_shared<CWmlRunProps>(insertProps);
    return m_props;
}

CWmlRange CWmlDocument::WholeStory(CWmlStory* story) const {
    CWmlRange r;
    r.story = story;
    r.end.block = story->blocks.size() - 1;
    r.end.offset = Length(story->Para(r.end.block));
    return r;
}

CWmlRange CWmlDocument::TableRange(CWmlTable* table) const {
    CWmlRange r;
    r.story = table ? table->Parent() : nullptr;
    r.table = table;
    return r;
}

// Searched anew each time, since edits in the parent story shift block indexes.
size_t CWmlDocument::BlockOf(const CWmlTable* table) const {
    const CWmlStory* story = table->Parent();
    for (size_t b = 0; b < story->blocks.size(); ++b)
        if (story->blocks[b].table.get() == table) return b;
    return story->blocks.size() - 1;
}

void CWmlDocument::Normalize(CWmlStory* story, CWmlPos& pos) const {
    // A block past the end becomes the end of the story: block 5 of 3 turns into the end of block
    // 2.
    if (pos.block >= story->blocks.size()) pos = WholeStory(story).end;
    // Tables are passed over to the paragraph after them; a story ends with one.
    while (!story->Para(pos.block) && pos.block + 1 < story->blocks.size()) pos.block++, pos.offset = 0;
    const CWmlParagraph* p = story->Para(pos.block);
    // The clamp comes before the phonetic guide check, which reads the atom in front of the offset
    // and needs it to exist.
    pos.offset = std::min(pos.offset, Length(p));
    // Nothing goes between the two ends of a phonetic guide.
    if (p && pos.offset > 0 && p->atoms[pos.offset - 1].kind == CWmlAtom::RubyStart) pos.offset++;
}

CWmlPos CWmlDocument::Insertion() {
    if (selection.table) {
        // A selected table is not deleted: the caret goes to the start of its first cell.
        CWmlCell* first = selection.table->CellAt(0);
        selection = CWmlRange{&first->story, {}, {}, nullptr, 0};
    } else if (!selection.IsEmpty()) {
        DeleteRange(selection);
        // DeleteRange sets the selection itself, except when it returns early; this makes a caret
        // in that case too.
        selection.end = selection.start;
    }
    Normalize(selection.story, selection.start);
    selection.end = selection.start;
    return selection.start;
}

void CWmlDocument::DeleteRange(const CWmlRange& range) {
    if (range.table || !range.story) return;
    // The range may be the selection itself, which is assigned at the end, so its parts are copied
    // first.
    CWmlStory* story = range.story;
    CWmlPos s = range.start, e = range.end;
    Normalize(story, s);
    Normalize(story, e);
    if (e < s) std::swap(s, e);
    CWmlParagraph* first = story->Para(s.block);
    CWmlParagraph* last = story->Para(e.block);
    if (!first || !last) return;
    if (s.block == e.block) {
        first->atoms.erase(first->atoms.begin() + s.offset, first->atoms.begin() + e.offset);
    } else {
        // The first paragraph keeps its formatting and takes over the rest of the last one.
        // Deleting from offset 2 of "abcd" to offset 1 of a following "efgh" leaves "abfgh".
        first->atoms.erase(first->atoms.begin() + s.offset, first->atoms.end());
        first->atoms.insert(first->atoms.end(), std::make_move_iterator(last->atoms.begin() + e.offset),
                            std::make_move_iterator(last->atoms.end()));
        // Drops every block after the first up to and including the last, tables between them too.
        // It comes after the atoms are moved because it destroys the last paragraph.
        story->blocks.erase(story->blocks.begin() + s.block + 1, story->blocks.begin() + e.block + 1);
    }
    RepairRubies(first);
    selection = CWmlRange{story, s, s, nullptr, 0};
}

void CWmlDocument::InsertAtoms(std::vector<CWmlAtom> atoms) {
    // Even with no atoms to insert, this call removes what was selected.
    const CWmlPos pos = Insertion();
    CWmlParagraph* p = selection.story->Para(pos.block);
    if (!p) return;
    p->atoms.insert(p->atoms.begin() + pos.offset, std::make_move_iterator(atoms.begin()),
                    std::make_move_iterator(atoms.end()));
    // Moving the elements out does not shrink the vector, so its size still counts them: 3 atoms
    // put in at offset 2 leave the caret at 5.
    selection.start.offset = selection.end.offset = pos.offset + atoms.size();
}

void CWmlDocument::TypeText(const std::u16string& text) {
    // One atom for each UTF-16 unit, so a character outside the basic plane takes two.
    std::vector<CWmlAtom> atoms(text.size());
    const std::shared_ptr<const CWmlRunProps> props = SharedProps();
    for (size_t i = 0; i < text.size(); ++i) atoms[i].ch = text[i], atoms[i].props = props;
    InsertAtoms(std::move(atoms));
}

void CWmlDocument::TypeParagraph() {
    const CWmlPos pos = Insertion();
    CWmlStory* story = selection.story;
    CWmlParagraph* p = story->Para(pos.block);
    if (!p) return;
    CWmlStory::Block next;
    next.para.reset(new CWmlParagraph);
    next.para->props = p->props;
    // At offset 2 of "abcd" the paragraph keeps "ab" and the new one gets "cd", with the same
    // paragraph formatting. The moved atoms still fill their places in the old paragraph until the
    // erase below.
    next.para->atoms.assign(std::make_move_iterator(p->atoms.begin() + pos.offset),
                            std::make_move_iterator(p->atoms.end()));
    p->atoms.erase(p->atoms.begin() + pos.offset, p->atoms.end());
    // Inserting may move the blocks in memory, but the paragraphs are held by pointer and stay
    // where they are.
    story->blocks.insert(story->blocks.begin() + pos.block + 1, std::move(next));
    selection.start = selection.end = CWmlPos{pos.block + 1, 0};
}

void CWmlDocument::TypeBackspace() {
    if (selection.table || !selection.IsEmpty()) {
        // Insertion does all the work here: it deletes selected text, while a selected table only
        // gives way to a caret in its first cell.
        Insertion();
        return;
    }
    CWmlStory* story = selection.story;
    CWmlPos pos = selection.start;
    Normalize(story, pos);
    CWmlParagraph* p = story->Para(pos.block);
    if (!p) return;
    if (pos.offset > 0) {
        // A phonetic guide goes as a whole.
        const size_t from =
            p->atoms[pos.offset - 1].kind == CWmlAtom::RubyEnd ? pos.offset - 2 : pos.offset - 1;
        p->atoms.erase(p->atoms.begin() + from, p->atoms.begin() + pos.offset);
        pos.offset = from;
    } else if (pos.block > 0 && story->Para(pos.block - 1)) {
        // At the start of a paragraph its atoms join the one before, whose formatting stays. After
        // a table, or at the start of the story, nothing is removed.
        CWmlParagraph* prev = story->Para(pos.block - 1);
        // Taken before the atoms are added, so that the caret ends up at the seam.
        const size_t joint = prev->atoms.size();
        prev->atoms.insert(prev->atoms.end(), std::make_move_iterator(p->atoms.begin()),
                           std::make_move_iterator(p->atoms.end()));
        story->blocks.erase(story->blocks.begin() + pos.block);
        pos = CWmlPos{pos.block - 1, joint};
    }
    selection.start = selection.end = pos;
}

void CWmlDocument::InsertPageBreak() {
    CWmlAtom a;
    a.kind = CWmlAtom::PageBreak;
    a.props = SharedProps();
    // InsertAtoms leaves a caret behind the break, and the paragraph is split there. The break is
    // thus the last atom of its paragraph, a case PageStart handles.
    InsertAtoms({a});
    // What follows the break starts a paragraph of its own.
    TypeParagraph();
}

// The object takes up one atom, so the caret passes it in one step and one backspace removes it.
void CWmlDocument::InsertInline(std::shared_ptr<CWmlInlineObject> object) {
    CWmlAtom a;
    a.kind = CWmlAtom::Inline;
    a.props = SharedProps();
    a.object = std::move(object);
    InsertAtoms({a});
}

void CWmlDocument::ApplyRunProps(const CWmlRange& range, const std::function<void(CWmlRunProps&)>& change) {
    // Atoms share their formatting: each old one becomes one new one.
    std::map<const CWmlRunProps*, std::shared_ptr<const CWmlRunProps>> changed;
    auto apply = [&](CWmlAtom& a) {
        if (!a.props) return;
        auto it = changed.find(a.props.get());
        if (it == changed.end()) {
            // The change is made on a copy, since atoms outside the range may share the old
            // formatting.
            auto p = std::make_shared<CWmlRunProps>(*a.props);
            change(*p);
            it = changed.emplace(a.props.get(), p).first;
        }
        a.props = it->second;
        // The base text of a guide is kept in its ruby, not among the paragraph's atoms, so it is
        // reached from here. All its characters take the formatting of the guide's atom.
        if (a.ruby)
            for (CWmlAtom& b : a.ruby->base) b.props = a.props;
    };
    if (range.table) {
        for (CWmlParagraph* p : Paragraphs(range))
            for (CWmlAtom& a : p->atoms) apply(a);
        return;
    }
    // A caret changes nothing; the formatting of text still to be typed comes from insertProps.
    if (range.IsEmpty() || !range.story) return;
    CWmlPos s = range.start, e = range.end;
    if (e < s) std::swap(s, e);
    for (size_t b = s.block; b <= e.block && b < range.story->blocks.size(); ++b) {
        CWmlParagraph* p = range.story->Para(b);
        if (!p) continue;
        // The first paragraph is covered from the start offset, the last up to the end offset, and
        // those between in full. The limits keep an outdated offset within the atoms.
        const size_t from = b == s.block ? std::min(s.offset, p->atoms.size()) : 0;
        const size_t to = b == e.block ? std::min(e.offset, p->atoms.size()) : p->atoms.size();
        for (size_t i = from; i < to; ++i) apply(p->atoms[i]);
    }
}

// Paragraphs touched only in part are returned whole, and a caret gives the one it stands in. The
// pointers stay owned by the story and last only until their paragraph is deleted.
std::vector<CWmlParagraph*> CWmlDocument::Paragraphs(const CWmlRange& range) {
    std::vector<CWmlParagraph*> out;
    if (range.table) {
        for (size_t i = 0; i < range.table->CellCount(); ++i) {
            CWmlCell* c = range.table->CellAt(i);
            // The range counts columns from 1 and uses 0 for all of them, while cells count from
            // 0: column 2 of the range takes the cells whose column is 1.
            if (range.column && c->column != range.column - 1) continue;
            for (const CWmlStory::Block& b : c->story.blocks)
                if (b.para) out.push_back(b.para.get());
        }
        return out;
    }
    if (!range.story) return out;
    CWmlPos s = range.start, e = range.end;
    if (e < s) std::swap(s, e);
    for (size_t b = s.block; b <= e.block && b < range.story->blocks.size(); ++b)
        if (CWmlParagraph* p = range.story->Para(b)) out.push_back(p);
    return out;
}

// Works within a single paragraph and needs a ruby that is not null. Each FALSE is returned before
// the paragraph is touched.
BOOL CWmlDocument::MakeRuby(const CWmlRange& range, std::shared_ptr<CWmlRuby> ruby) {
    if (range.table || !range.story || range.IsEmpty()) return FALSE;
    CWmlPos s = range.start, e = range.end;
    if (e < s) std::swap(s, e);
    CWmlParagraph* p = range.story->Para(s.block);
    if (!p || s.block != e.block || e.offset > p->atoms.size()) return FALSE;
    for (size_t i = s.offset; i < e.offset; ++i)
        if (p->atoms[i].kind == CWmlAtom::Char) ruby->base.push_back(p->atoms[i]);
    if (ruby->base.empty()) return FALSE;
    CWmlAtom start, end;
    // Only the start atom carries the ruby; the end atom is tied to it by standing next to it.
    start.kind = CWmlAtom::RubyStart, start.props = ruby->base.front().props, start.ruby = ruby;
    end.kind = CWmlAtom::RubyEnd, end.props = start.props;
    // The base characters were copied above, so the range can go. Offsets 2 to 5 of "abcdefg"
    // become the two guide atoms between "ab" and "fg", with the caret before them at 2.
    p->atoms.erase(p->atoms.begin() + s.offset, p->atoms.begin() + e.offset);
    p->atoms.insert(p->atoms.begin() + s.offset, {start, end});
    selection = CWmlRange{range.story, s, s, nullptr, 0};
    return TRUE;
}

// One step is one atom, or the passage from the end of a paragraph to the start of the next,
// passing over tables between them. At the end of a cell it goes on to the next cell and, after
// the last, out of the table. It gives false at the end of a story that no cell owns.
bool CWmlDocument::StepForward(CWmlStory*& story, CWmlPos& pos) const {
    const CWmlParagraph* p = story->Para(pos.block);
    if (p && pos.offset < p->atoms.size()) {
        pos.offset++;
        return true;
    }
    if (pos.block + 1 < story->blocks.size()) {
        pos = CWmlPos{pos.block + 1, 0};
        while (!story->Para(pos.block) && pos.block + 1 < story->blocks.size()) pos.block++;
        return true;
    }
    if (CWmlCell* cell = story->owner) {
        CWmlTable* table = cell->table;
        // In a table of 3 columns, the cell at row 1, column 0 has index 3, so the step goes to
        // index 4.
        const size_t index = (size_t)cell->row * table->Columns() + cell->column;
        if (index + 1 < table->CellCount()) {
            story = &table->CellAt(index + 1)->story;
            pos = CWmlPos{};
        } else {
            // Out of the table: the paragraph after it.
            const size_t block = BlockOf(table);
            story = table->Parent();
            pos = CWmlPos{block + 1, 0};
            Normalize(story, pos);
        }
        return true;
    }
    return false;
}

bool CWmlDocument::StepBack(CWmlStory*& story, CWmlPos& pos) const {
    if (pos.offset > 0) {
        pos.offset--;
        return true;
    }
    size_t b = pos.block;
    // Blocks that hold tables are skipped, so stepping back does not enter a table from the text
    // after it.
    while (b > 0) {
        --b;
        if (const CWmlParagraph* p = story->Para(b)) {
            pos = CWmlPos{b, p->atoms.size()};
            return true;
        }
    }
    if (CWmlCell* cell = story->owner) {
        CWmlTable* table = cell->table;
        const size_t index = (size_t)cell->row * table->Columns() + cell->column;
        if (index > 0) {
            story = &table->CellAt(index - 1)->story;
            pos = WholeStory(story).end;
            return true;
        }
        const size_t block = BlockOf(table);
        // A table that opens its story has no position before it, so the step fails there.
        if (block > 0) {
            story = table->Parent();
            pos = CWmlPos{block - 1, Length(story->Para(block - 1))};
            return true;
        }
    }
    return false;
}

long CWmlDocument::Move(long count) {
    long moved = 0;
    if (selection.table) {
        // A selected table collapses to the end of its last cell, or the start of its first.
        CWmlTable* t = selection.table;
        CWmlStory* s = &(count >= 0 ? t->CellAt(t->CellCount() - 1) : t->CellAt(0))->story;
        const CWmlPos at = count >= 0 ? WholeStory(s).end : CWmlPos{};
        selection = CWmlRange{s, at, at, nullptr, 0};
        moved = 1;
    } else if (!selection.IsEmpty() && count != 0) {
        CWmlPos s = selection.start, e = selection.end;
        if (e < s) std::swap(s, e);
        selection.start = selection.end = count > 0 ? e : s;
        // Collapsing the selection counts as the first unit: Move(3) on selected text goes to its
        // end and then two steps on.
        moved = 1;
    }
    CWmlStory* story = selection.story;
    CWmlPos pos = selection.start;
    for (; moved < (count < 0 ? -count : count); ++moved)
        if (!(count > 0 ? StepForward(story, pos) : StepBack(story, pos))) break;
    Normalize(story, pos);
    selection = CWmlRange{story, pos, pos, nullptr, 0};
    // The result has the sign of the count and falls short when the document ends: Move(-5) with
    // two steps available returns -2.
    return count < 0 ? -moved : moved;
}

long CWmlDocument::MoveStart(long count) {
    if (selection.table) return 0;
    CWmlStory* story = selection.story;
    CWmlPos pos = selection.start;
    long moved = 0;
    for (; moved < (count < 0 ? -count : count); ++moved) {
        CWmlStory* before = story;
        if (!(count > 0 ? StepForward(story, pos) : StepBack(story, pos)) || story != before) {
            story = before;
            break;
        }
    }
    selection.start = pos;
    // A start that passes the end takes the end along, leaving a caret.
    if (selection.end < selection.start) selection.end = selection.start;
    return count < 0 ? -moved : moved;
}

// Pages are counted by PageBreak atoms in the body's own paragraphs, not by layout, and breaks
// inside tables do not count. Page 1 is the start of the body; a number past the last break gives
// the place after that break.
CWmlPos CWmlDocument::PageStart(long page) const {
    CWmlPos start;
    long current = 1;
    for (size_t b = 0; b < body.blocks.size() && current < page; ++b) {
        const CWmlParagraph* p = body.Para(b);
        for (size_t i = 0; p && i < p->atoms.size() && current < page; ++i)
            if (p->atoms[i].kind == CWmlAtom::PageBreak) {
                ++current;
                start = CWmlPos{b, i + 1};
                // A break that ends its paragraph puts the page start in the next block: after
                // "ab" and a break in block 0, page 2 begins at block 1, offset 0.
                if (i + 1 == p->atoms.size() && b + 1 < body.blocks.size()) start = CWmlPos{b + 1, 0};
            }
    }
    return start;
}

CWmlTable* CWmlDocument::AddTable(const CWmlRange& at, int rows, int columns) {
    if (!at.story || rows < 1 || columns < 1) return nullptr;
    CWmlStory* story = at.story;
    // Only the start of the range counts; text inside the range is not deleted.
    CWmlPos pos = at.start;
    Normalize(story, pos);
    CWmlParagraph* p = story->Para(pos.block);
    if (!p) return nullptr;
    std::unique_ptr<CWmlTable> table(new CWmlTable(story, rows, columns, p->props));
    // Ownership moves to the block below, but the table stays at its address, so this pointer
    // remains good.
    CWmlTable* made = table.get();
    CWmlStory::Block block;
    block.table = std::move(table);
    size_t where = pos.block;
    // At offset 0 the table simply goes in front of the paragraph. At the paragraph's end the
    // split leaves an empty rest, so a paragraph follows the table either way.
    if (!p->atoms.empty() && pos.offset > 0) {
        // The paragraph parts at the place; the table stands between the parts.
        CWmlStory::Block rest;
        rest.para.reset(new CWmlParagraph);
        rest.para->props = p->props;
        rest.para->atoms.assign(std::make_move_iterator(p->atoms.begin() + pos.offset),
                                std::make_move_iterator(p->atoms.end()));
        p->atoms.erase(p->atoms.begin() + pos.offset, p->atoms.end());
        story->blocks.insert(story->blocks.begin() + pos.block + 1, std::move(rest));
        where = pos.block + 1;
    }
    // After a split the rest already stands at this index and is pushed back by one: block 0
    // becomes first part, table, rest.
    story->blocks.insert(story->blocks.begin() + where, std::move(block));
    selection = CWmlRange{&made->CellAt(0)->story, {}, {}, nullptr, 0};
    return made;
}

// With a caret in nested tables this is the innermost one.
CWmlTable* CWmlDocument::SelectionTable() const {
    if (selection.table) return selection.table;
    return selection.story && selection.story->owner ? selection.story->owner->table : nullptr;
}

CWmlCell* CWmlDocument::SelectionCell() const {
    return selection.table || !selection.story ? nullptr : selection.story->owner;
}

std::vector<CWmlInlineObject*> CWmlDocument::InlineObjects() {
    std::vector<CWmlInlineObject*> out;
    // A std::function, because the lambda has to call itself for the stories in cells.
    std::function<void(CWmlStory&)> walk = [&](CWmlStory& story) {
        for (CWmlStory::Block& b : story.blocks) {
            if (b.para) {
                for (CWmlAtom& a : b.para->atoms)
                    if (a.kind == CWmlAtom::Inline && a.object) out.push_back(a.object.get());
            } else if (b.table) {
                for (size_t i = 0; i < b.table->CellCount(); ++i) walk(b.table->CellAt(i)->story);
            }
        }
    };
    walk(body);
    // The objects are in document order, cells row by row. The atoms share ownership of them, so a
    // pointer may not outlive its atom.
    return out;
}

double CWmlDocument::SelectionLeftEdge() const {
    if (!selection.story) return page.leftMargin;
    CWmlPos pos = selection.start;
    // Works on a copy, so asking for the edge does not move the selection.
    Normalize(selection.story, pos);
    const CWmlParagraph* p = selection.story->Para(pos.block);
    return page.leftMargin + (p ? p->props.leftIndent : 0);
}
