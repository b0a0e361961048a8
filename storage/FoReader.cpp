// From the XSL-FO element tree of a print file to the sheet's node tree.
#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditObject.h"
#include "model/formula/EditMath.h"
#include "model/mathml/MathMLReader.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKasen.h"
#include "model/textparts/EditKunten.h"
#include "model/textparts/EditRuby.h"
#include "model/xml/ElementNodes.h"
#include "platform/afx/Afx.h"
#include "storage/PrintStorage.h"

#include <memory>

namespace {

// Runs a reader's body: any failure ends it, and what was built stays.
template <class F> void Trapped(F body) {
    try {
        body();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

int CodeOf(const CQMXMLNode* p) {
    return p ? p->GetType() : 0;
}

template <class T> T* Append(CNodeBudget& budget, CQMXMLNode* pParent, T* pNode) {
    std::unique_ptr<T> owned(pNode);
    budget.Take(1);
    pParent->AppendChild(owned.get());
    return owned.release();
}

size_t CountNodes(const CQMXMLNode* p) {
    size_t n = 1;
    for (const CQMXMLNode* c : p->GetChildren()) n += CountNodes(c);
    return n;
}

bool IsSheet(const CEditNode* p) {
    return p && (DWORD)p->GetType() == NodeCode::EditPrint;
}

// One character node of class T per character of the inline's text (a surrogate pair stays
// one character), in the inline's format: read once, copied to the rest of the run.
template <class T> void AppendRun(CNodeBudget& budget, CQMXMLNode* pTarget, CQMXMLNode* pInline) {
    const std::u16string& s = pInline->GetText().str();
    T* first = nullptr;
    for (size_t i = 0; i < s.size();) {
        const bool pair =
            s[i] >= 0xD800 && s[i] < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000;
        const size_t n = pair ? 2 : 1;
        T* c = Append(budget, pTarget, new T(CStringW(s.data() + i, (int)n)));
        if (first) {
            c->CopyFormat(first);
        } else {
            c->SetFormatFromFoNode(pInline);
            first = c;
        }
        i += n;
    }
}

// The file of a linked picture or object, when the print file names it by a plain file name
// (nothing from outside the print file's folder is read, or deleted later as a linked file);
// else a message and an empty path.
CString LinkedFilePath(CStorageContext& ctx, const CString& name) {
    if (IsPlainLinkedFileName(name)) return ctx.m_strFolder + name;
    CStringW text(u"リンクファイルの名前が正しくないため、読み込みませんでした。\n\n");
    text += CStringW(name.GetString());
    ctx.ShowMessage(text);
    return CString();
}

CStringW ExceptionText(CException* e) {
    char buf[512] = "";
    e->GetErrorMessage(buf, sizeof buf);
    return CStringW(buf);
}

// The kanbun block and the furigana group take shading, borders and the serial label of their
// container.
void TakeContainerDecoration(CEditNode* pNode, const CQMXMLNode* pElement) {
    if (auto* box = dynamic_cast<const CFoInlineContainerNode*>(pElement)) {
        pNode->m_ShadingAttr.Copy(box->m_shadingBorder);
        pNode->m_BangoAttr.Copy(box->m_bango);
    }
}

// A kanbun part of one character per character of the inline's text, closed by a kanbun line
// break; both in the inline's format.
void FillMarkPart(CNodeBudget& budget, CEditContainer* pPart, CQMXMLNode* pInline, bool baseline) {
    if (!pPart || !pInline) return;
    pPart->DeleteAllChildren();
    AppendRun<CEditKanChar>(budget, pPart, pInline);
    Append(budget, pPart, new CEditKanCR)->SetFormatFromFoNode(pInline);
    if (baseline)
        for (CQMXMLNode* c : pPart->GetChildren()) static_cast<CEditNode*>(c)->m_ScriptAttr.m_first = 0;
}

// The writer spreads an in-text answer's mode over all it holds, so every row of a formula
// inside the answer comes marked as an answer. They are the answer's own formulas: read as
// answer boxes, each save would wrap the rows again.
void ClearAnswerRows(CQMXMLNode* pElement) {
    for (CQMXMLNode* c : pElement->GetChildren()) {
        const int code = CodeOf(c);
        if ((code == ELEM_MATH || code == ELEM_MROW) && c->m_nMode == 2) c->m_nMode = 0;
        ClearAnswerRows(c);
    }
}

} // namespace

void CPrintStorage::ReadFoNode(CQMXMLNode* pElement, CEditNode* pTarget) {
    Trapped([&] {
        if (!pElement || !pTarget) return;
        CEditPrint* sheet = IsSheet(pTarget) ? static_cast<CEditPrint*>(pTarget) : nullptr;
        switch (CodeOf(pElement)) {
        case ELEM_FO_ROOT:
            for (CQMXMLNode* c : pElement->GetChildren())
                if (CodeOf(c) == ELEM_FO_LAYOUT_MASTER_SET || CodeOf(c) == ELEM_FO_PAGE_SEQUENCE)
                    ReadFoNode(c, pTarget);
            break;
        case ELEM_FO_LAYOUT_MASTER_SET:
        case ELEM_FO_PAGE_SEQUENCE:
            for (CQMXMLNode* c : pElement->GetChildren()) ReadFoNode(c, pTarget);
            break;
        case ELEM_FO_SIMPLE_PAGE_MASTER:
            if (sheet) {
                auto* m = static_cast<CFoSimplePageMasterNode*>(pElement);
                sheet->SetPageSize(SIZE{m->m_pageSize.m_width, m->m_pageSize.m_height});
                sheet->SetMargins(
                    RECT{m->m_margin.m_left, m->m_margin.m_top, m->m_margin.m_right, m->m_margin.m_bottom});
            }
            for (CQMXMLNode* c : pElement->GetChildren())
                if (CodeOf(c) == ELEM_FO_REGION_BODY) ReadFoNode(c, pTarget);
            break;
        case ELEM_FO_REGION_BODY:
            if (sheet)
                sheet->m_PageSize.m_columns = static_cast<CFoRegionBodyNode*>(pElement)->m_pageSize.m_columns;
            break;
        case ELEM_FO_PAGE_SEQUENCE_MASTER:
            if (sheet) ReadPageSequenceMaster(pElement, sheet);
            break;
        case ELEM_FO_STATIC_CONTENT:
            if (sheet) ReadNameFieldContent(pElement, sheet);
            break;
        case ELEM_FO_FLOW:
            if (sheet) ReadFlow(pElement, sheet);
            break;
        case ELEM_FO_BLOCK_CONTAINER:
        case ELEM_FO_FLOAT:
        case ELEM_FO_INLINE_CONTAINER:
        case ELEM_FO_TABLE_CELL:
            for (CQMXMLNode* c : pElement->GetChildren()) ReadFoBlockChild(c, pTarget);
            break;
        default:
            break;
        }
    });
}

void CPrintStorage::ReadFoBlockChild(CQMXMLNode* pChild, CEditNode* pTarget) {
    switch (CodeOf(pChild)) {
    case ELEM_FO_BLOCK:
        ReadFoInline(pChild, pTarget);
        break;
    case ELEM_FO_FLOAT: {
        CEditFloat* frame = Append(m_Budget, pTarget, new CEditFloat);
        frame->SetPositionFromFoNode(pChild);
        ReadFoNode(pChild, frame);
        if (frame->GetChildCount() <= 1) frame->DetachAndDelete();
        break;
    }
    case ELEM_FO_INITIAL_PROPERTY_SET: {
        auto* set = static_cast<CFoInitialPropertySetNode*>(pChild);
        auto spacing = [&](CEditNode* n) {
            if (auto* box = dynamic_cast<CEditContainer*>(n)) {
                box->m_LineSpacingAttr.m_spacing = set->m_lineSpacing.m_spacing;
                box->m_DecorationAttr.m_letterSpacing = set->m_decoration.m_letterSpacing;
            }
        };
        spacing(pTarget);
        if (IsSheet(pTarget->GetEditParent())) spacing(pTarget->GetEditParent());
        break;
    }
    case ELEM_FO_TABLE_AND_CAPTION:
        ReadFoTable(pChild, Append(m_Budget, pTarget, new CEditTable));
        break;
    default:
        break;
    }
}

void CPrintStorage::ReadPageSequenceMaster(CQMXMLNode* pElement, CEditPrint* pSheet) {
    const std::vector<CQMXMLNode*>& refs = pElement->GetChildren();
    // The page table holds a bounded number of pages; references beyond it place nothing.
    for (size_t i = 0; i < refs.size() && i < (size_t)SHEET_PAGE_RECORDS; ++i) {
        if (CodeOf(refs[i]) != ELEM_FO_SINGLE_PAGE_MASTER_REFERENCE) continue;
        const CStringW& name = static_cast<CFoSinglePageMasterReferenceNode*>(refs[i])->m_strMasterReference;
        if (name != u"KimeiBodyPage" && name != u"KimeiBodyFooterPage") continue;
        pSheet->SetPageNameField((int)i + 1, 1);
        // One name field per page of the table, however many masters name the page.
        if (pSheet->m_NameLayer.GetChildCount() < SHEET_PAGE_RECORDS)
            Append(m_Budget, &pSheet->m_NameLayer, new CEditKimeiran);
    }
}

void CPrintStorage::ReadNameFieldContent(CQMXMLNode* pElement, CEditPrint* pSheet) {
    auto* content = static_cast<CFoStaticContentNode*>(pElement);
    CQMXMLNode* box = content->GetFirstChild();
    if (content->m_strFlowName != u"kimei-region" || CodeOf(box) != ELEM_FO_BLOCK_CONTAINER) return;
    CEditKimeiran& tmpl = pSheet->m_NameTemplate;
    tmpl.SetVisibilityFromFoNode(box);
    tmpl.DeleteAllChildren();
    m_nScoreMarks = 0;
    ReadFoNode(box, &tmpl);

    // Every placed name field is a copy of the template, made from one stored image of it; the
    // copies count against the load's nodes like the template did.
    const size_t nodes = CountNodes(&tmpl);
    CMemFile image;
    {
        CArchive ar(&image, CArchive::store);
        tmpl.Serialize(ar);
        ar.Close();
    }
    for (CQMXMLNode* c : pSheet->m_NameLayer.GetChildren()) {
        auto* field = dynamic_cast<CEditKimeiran*>(c);
        if (!field) continue;
        m_Budget.Take(nodes);
        field->DeleteAllChildren();
        image.SeekToBegin();
        CArchive ar(&image, CArchive::load);
        field->Serialize(ar);
    }
}

void CPrintStorage::ReadFlow(CQMXMLNode* pElement, CEditPrint* pSheet) {
    for (CQMXMLNode* c : pElement->GetChildren()) {
        if (CodeOf(c) != ELEM_FO_BLOCK_CONTAINER) continue;
        m_nScoreMarks = 0;
        switch (c->m_nTemplateKind) {
        case TEMPLATE_GAI: {
            CEditGai* box = Append(m_Budget, pSheet, new CEditGai);
            box->SetVisibilityFromFoNode(c);
            ReadFoNode(c, box);
            break;
        }
        case TEMPLATE_KAIPAGE:
            Append(m_Budget, pSheet, new CEditKaiPage)->AddMarkerLine();
            break;
        default: {
            // A bare page break without the page break's id is a page break all the same.
            const auto* box = dynamic_cast<const CFoBlockContainerNode*>(c);
            if (box && box->m_breakAfter.m_first == 2 && c->GetChildCount() == 0) {
                Append(m_Budget, pSheet, new CEditKaiPage)->AddMarkerLine();
                break;
            }
            CEditSentence* part = Append(m_Budget, pSheet, new CEditSentence);
            part->SetVisibilityFromFoNode(c);
            ReadFoNode(c, part);
            CQMXMLNode* last = part->GetLastChild();
            if (last && !((DWORD)last->GetType() & NodeBits::LineBreak)) Append(m_Budget, part, new CEditCR);
            break;
        }
        }
    }
}

void CPrintStorage::ReadFoInline(CQMXMLNode* pBlock, CEditNode* pTarget) {
    if (!pBlock || !pTarget) return;
    CQMXMLNode* lastInline = nullptr;
    Trapped([&] {
        for (CQMXMLNode* c : pBlock->GetChildren()) {
            switch (CodeOf(c)) {
            case ELEM_FO_INLINE_CONTAINER:
                if (c->GetChildCount() > 0) ReadInlineContainer(c, pTarget);
                break;
            case ELEM_FO_INLINE:
                lastInline = c;
                AppendRun<CEditChar>(m_Budget, pTarget, c);
                break;
            case ELEM_FO_INSTREAM_FOREIGN_OBJECT:
                if (c->GetChildCount() > 0) ReadForeignObject(c, pTarget);
                break;
            case ELEM_FO_EXTERNAL_GRAPHIC:
                ReadExternalGraphic(c, pTarget);
                break;
            case ELEM_FO_TABLE_AND_CAPTION:
                ReadFoTable(c, Append(m_Budget, pTarget, new CEditTable));
                break;
            default:
                break;
            }
        }
    });
    // Every block ends its line. The break takes the font of the line's last run: an empty
    // line is written as a block whose only inline carries the break's own font, which would
    // otherwise be lost.
    Trapped([&] {
        CEditCR* brk = Append(m_Budget, pTarget, new CEditCR);
        if (lastInline) {
            brk->m_FontAttr.Copy(static_cast<CFoInlineNode*>(lastInline)->m_font);
        } else {
            // A line without a run of its own (a picture, a table): the break keeps the font it
            // shows in, which is what its save writes.
            brk->SyncFormatFromLogFont();
        }
        brk->SyncLogFontFromFormat();
        brk->SetLineFormatFromFoNode(pBlock);
    });
}

void CPrintStorage::ReadInlineContainer(CQMXMLNode* pElement, CEditNode* pTarget) {
    switch (pElement->m_nTemplateKind) {
    case TEMPLATE_RUBY:
        ReadFoRuby(pElement, Append(m_Budget, pTarget, new CEditRuby));
        break;
    case TEMPLATE_CYUKAI:
        ClearAnswerRows(pElement);
        ReadScoreScope(pElement, Append(m_Budget, pTarget, new CEditCyukai));
        break;
    case TEMPLATE_KAN_A:
    case TEMPLATE_KAN_B: {
        CEditKan* kan = Append(m_Budget, pTarget, new CEditKan);
        kan->m_nFrameMode = pElement->m_nTemplateKind == TEMPLATE_KAN_B ? 1 : 0;
        ReadFoKanbun(pElement, kan);
        kan->LockFrame(TRUE);
        break;
    }
    case TEMPLATE_KASEN:
        ReadScoreScope(pElement, Append(m_Budget, pTarget, new CEditKasen));
        break;
    default:
        ReadFoNode(pElement, pTarget);
        break;
    }
}

// In-text answers and numbered underlines carry score items of their own in the data half.
void CPrintStorage::ReadScoreScope(CQMXMLNode* pElement, CEditNode* pTarget) {
    const int outer = m_nScoreMarks;
    m_nScoreMarks = 0;
    ReadFoNode(pElement, pTarget);
    m_nScoreMarks = outer;
}

void CPrintStorage::ReadForeignObject(CQMXMLNode* pElement, CEditNode* pTarget) {
    CQMXMLNode* item = pElement->GetFirstChild();
    const bool vertical = m_Storage.m_pSheet && m_Storage.m_pSheet->m_Layout.nVertical;
    switch (CodeOf(item)) {
    case ELEM_OBJECT:
        ReadObject(static_cast<CObjectNode*>(item), pTarget);
        break;
    case ELEM_DNO: {
        const int style = static_cast<CNumberElemNode*>(item)->m_nNumberingStyle;
        Append(m_Budget, pTarget, new CEditDmonno(style >= 0 ? style : vertical ? 2 : 0));
        break;
    }
    case ELEM_NO: {
        const int style = static_cast<CNumberElemNode*>(item)->m_nNumberingStyle;
        Append(m_Budget, pTarget, new CEditMonno(style >= 0 ? style : vertical ? 3 : 1));
        break;
    }
    case ELEM_HAI: {
        // Old files select every score item of the part at each mark ("hai"); the k-th mark
        // takes the k-th of them. A select with a position gives the one item itself.
        const int k = ++m_nScoreMarks;
        std::vector<CHaiNode*> items;
        for (CQMXMLNode* c : pElement->GetChildren())
            if (CodeOf(c) == ELEM_HAI) items.push_back(static_cast<CHaiNode*>(c));
        const CHaitenAttr& attr = (k <= (int)items.size() ? items[(size_t)k - 1] : items.front())->m_haiten;
        // The paragraph's score is that of its first mark (the one the load completes and the
        // score commands edit); a later mark keeps its own values.
        CEditNode* paragraph = pTarget->FindEnclosing(NodeCode::EditSentence);
        if (paragraph && !paragraph->FindDescendant((int)NodeCode::EditHaiten))
            static_cast<CEditSentence*>(paragraph)->m_Haiten.Copy(attr);
        CEditHaiten* mark = Append(m_Budget, pTarget, new CEditHaiten);
        mark->m_Haiten.Copy(attr);
        const bool shown = attr.m_visibility != 0;
        mark->m_Layout.nHidden = shown ? 0 : 2;
        mark->m_Layout.bCaretStop = shown ? 1 : 0;
        break;
    }
    case ELEM_MATH:
        if (CEditMath* formula = BuildFormulaFromMathElement(item)) Append(m_Budget, pTarget, formula);
        break;
    default:
        break;
    }
}

void CPrintStorage::ReadObject(CObjectNode* pItem, CEditNode* pTarget) {
    const CString path = LinkedFilePath(m_Storage, pItem->m_strData);
    if (path.IsEmpty()) {
        Append(m_Budget, pTarget, new CEditCR);
        return;
    }
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        Append(m_Budget, pTarget, new CEditCR);
        m_Storage.ShowMessage(ExceptionText(&error));
        return;
    }
    std::unique_ptr<CEditObjectItem> item(m_Storage.CreateObjectItem());
    try {
        if (!item) AfxThrowArchiveException(CArchiveException::badClass, path);
        CArchive ar(&file, CArchive::load);
        item->Serialize(ar);
    } catch (CException* e) {
        // A damaged object file: as if it could not be opened.
        Append(m_Budget, pTarget, new CEditCR);
        m_Storage.ShowMessage(ExceptionText(e));
        e->Delete();
        return;
    }
    RecordLoadedFile(path);
    CEditObject* node = Append(m_Budget, pTarget, new CEditObject);
    node->AttachItem(item.release());
    node->m_strSourcePath = path;
    node->m_Layout.nWidth = pItem->m_nWidth;
    node->m_Layout.nHeight = pItem->m_nHeight;
    node->m_Layout.rcNode = RECT{0, 0, pItem->m_nWidth, pItem->m_nHeight};
}

void CPrintStorage::ReadExternalGraphic(CQMXMLNode* pElement, CEditNode* pTarget) {
    auto* g = static_cast<CFoExternalGraphicNode*>(pElement);
    CEditGraphic* picture = Append(m_Budget, pTarget, new CEditGraphic);
    const CString path = LinkedFilePath(m_Storage, g->m_strSrc);
    CEditMapper screen;
    // Only a file that really was a picture is recorded for deletion with the sheet. One that
    // could not be read stays linked: the picture keeps naming it.
    if (!path.IsEmpty()) {
        if (picture->LoadImageFile(path, &screen))
            RecordLoadedFile(path);
        else
            picture->m_strPath = path;
    }
    // A picture that could not be read keeps its place at the size the file gives.
    if (g->m_size.m_first > 0 && g->m_size.m_second > 0) {
        picture->m_Layout.nWidth = g->m_size.m_first;
        picture->m_Layout.nHeight = g->m_size.m_second;
    }
}

void CPrintStorage::RecordLoadedFile(const CString& path) {
    m_Storage.RecordLoadedFile(path);
    if (m_Storage.m_pSheet) m_Storage.m_pSheet->AddLoadedFile(path);
}

void CPrintStorage::ReadFoTable(CQMXMLNode* pElement, CEditTable* pTable) {
    Trapped([&] {
        if (!pElement || !pTable) return;
        CQMXMLNode* table = pElement->GetFirstChild();
        if (CodeOf(table) != ELEM_FO_TABLE && CodeOf(table) != ELEM_FO_TABLE_CAPTION) return;
        CQMXMLNode* group = table->GetFirstChild();
        const int g = CodeOf(group);
        if (g != ELEM_FO_TABLE_HEADER && g != ELEM_FO_TABLE_FOOTER && g != ELEM_FO_TABLE_BODY) return;
        pTable->m_nRows = group->GetChildCount();
        for (CQMXMLNode* row : group->GetChildren()) {
            pTable->m_nColumns = row->GetChildCount();
            for (CQMXMLNode* c : row->GetChildren()) {
                CEditCell* cell = Append(m_Budget, pTable, new CEditCell);
                if (auto* e = dynamic_cast<CFoTableElemNode*>(c)) {
                    for (CEditNode* n : {(CEditNode*)cell, (CEditNode*)pTable}) {
                        n->m_ShadingAttr.m_borderKind = e->m_shadingBorder.m_borderKind;
                        n->m_ShadingAttr.m_borderWidth = e->m_shadingBorder.m_borderWidth;
                    }
                }
                ReadFoNode(c, cell);
            }
        }
    });
}

void CPrintStorage::ReadFoRuby(CQMXMLNode* pElement, CEditRuby* pRuby) {
    Trapped([&] {
        if (!pElement || !pRuby) return;
        pRuby->SetDecorationFromFoNode(pElement);
        CEditRubyBase* base = Append(m_Budget, pRuby, new CEditRubyBase);
        CEditRubyText* reading = Append(m_Budget, pRuby, new CEditRubyText);
        ReadFoInline(pElement->GetChildAt(0), reading);
        ReadFoInline(pElement->GetChildAt(1), base);
    });
}

void CPrintStorage::ReadFoKanbun(CQMXMLNode* pElement, CEditKan* pKan) {
    Trapped([&] {
        if (!pElement || !pKan) return;
        TakeContainerDecoration(pKan, pElement);
        const bool formB = pKan->m_nFrameMode == 1;
        pKan->BuildFrame(formB ? TRUE : FALSE);
        CEditOkurigana* right = pKan->GetPart2();
        if (right) right->m_nSide = right->m_nMode = 1;
        ReadFoKanbunPart(pElement->GetChildAt(0), right);
        ReadFoKanbunPart(pElement->GetChildAt(2), pKan->GetPart3());
        CQMXMLNode* marks = pElement->GetChildAt(1);
        if (!marks) return;
        FillMarkPart(m_Budget, pKan->GetPart0(), marks->GetChildAt(0), false);
        FillMarkPart(m_Budget, pKan->GetPart1(), marks->GetChildAt(1), false);
        if (!formB)
            FillMarkPart(m_Budget, pKan->GetPart4(), marks->GetChildAt(2), true);
        else if (CQMXMLNode* own = marks->GetChildAt(2))
            pKan->m_Hyphen.SetFormatFromFoNode(own);
        FillMarkPart(m_Budget, pKan->GetPart5(), marks->GetChildAt(3), true);
        if (!formB) FillMarkPart(m_Budget, pKan->GetPart6(), marks->GetChildAt(4), false);
    });
}

void CPrintStorage::ReadFoKanbunPart(CQMXMLNode* pElement, CEditContainer* pPart) {
    Trapped([&] {
        // Without blocks the part keeps the line break of its empty frame.
        if (!pElement || !pPart || pElement->GetChildCount() == 0) return;
        pPart->DeleteAllChildren();
        for (CQMXMLNode* block : pElement->GetChildren()) {
            CQMXMLNode* format = block;
            for (CQMXMLNode* in : block->GetChildren()) {
                if (CodeOf(in) != ELEM_FO_INLINE) continue;
                format = in;
                AppendRun<CEditKanChar>(m_Budget, pPart, in);
            }
            Append(m_Budget, pPart, new CEditKanCR)->SetFormatFromFoNode(format);
        }
    });
}
