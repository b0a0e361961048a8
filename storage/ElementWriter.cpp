// From the sheet's node tree to the XSL-FO element tree that the stylesheet writer and the
// exports turn into files, writing the linked picture and object files on the way.
#include "model/core/QMXMLNode.h"
#include "model/core/Switches.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditObject.h"
#include "model/mathml/MathMLWriter.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "model/textparts/EditRuby.h"
#include "model/xml/ElementNodes.h"
#include "platform/afx/Archive.h"
#include "platform/afx/File.h"
#include "storage/ExportCharMap.h"
#include "storage/PrintStorage.h"
#include "storage/SaveSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Ends the writing of a container after a failure that was already recorded.
struct CWriteAbort {};

// The new node belongs to the unique_ptr until AppendChild accepts it; from then on the parent
// owns it and the returned pointer is only borrowed. A node of another class than T, or a refused
// append, throws CWriteAbort, so callers use the result without a null test.
template <class T> T* AppendElement(CQMXMLNode* pParent, int code) {
    std::unique_ptr<CQMXMLNode> p(CreateXMLNode(code));
    T* e = dynamic_cast<T*>(p.get());
    if (!e || pParent->AppendChild(p.get()) < 0) throw CWriteAbort();
    p.release();
    return e;
}

DWORD TypeOf(const CQMXMLNode* p) {
    return (DWORD)p->GetType();
}

// A container can carry the character bit too, so both bits are tested; only a plain character may
// join a text run.
bool IsCharacter(const CQMXMLNode* p) {
    return (TypeOf(p) & NodeBits::Character) != 0 && (TypeOf(p) & NodeBits::Container) == 0;
}

// The walk's pending text run: its first character and its text.
class CPendingRun {
public:
    bool IsOpen() const { return m_pFirst != nullptr; }
    // Keeps a pointer to the node, not a copy, so the node has to live until Close has taken its
    // format.
    void Start(CEditNode* c) {
        m_pFirst = c;
        m_text = c->GetText();
    }
    // Needs an open run. The comparison is with the run's first character, whose format Close
    // writes for the whole text. On false the run is unchanged, and the caller closes it and
    // starts another.
    bool Extend(CEditNode* c) {
        if (!m_pFirst->HasSameFormat(c)) return false;
        m_text += c->GetText();
        return true;
    }
    // The run as an fo:inline of the block (nothing without a run); the run is cleared.
    void Close(CQMXMLNode* pBlock) {
        if (!m_pFirst) return;
        CFoInlineNode* in = AppendElement<CFoInlineNode>(pBlock, ELEM_FO_INLINE);
        in->SetText(m_text);
        m_pFirst->CopyFormatToFoNode(in);
        m_pFirst = nullptr;
        m_text.Empty();
    }

private:
    CEditNode* m_pFirst = nullptr;
    CStringW m_text;
};

// Where a line break's row starts: row 0 at the first child, row k after the k-th break.
std::vector<int> FormulaRowStarts(CEditNode* pFormula) {
    std::vector<int> starts{0};
    const int n = pFormula->GetChildCount();
    // The last child is not looked at, so a closing break opens no empty row: for a, CR, b, CR the
    // result is {0, 2}, and a formula without an inner break gives {0}.
    for (int i = 0; i + 1 < n; ++i)
        if (TypeOf(pFormula->GetChildAt(i)) == NodeCode::EditMathCR) starts.push_back(i + 1);
    return starts;
}

CStringW AnsiToWide(const char* text) {
    return CStringW(text ? text : "");
}

// The whole file copied; false when it cannot be read or the copy cannot be written.
bool CopyWholeFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    // Closed before the test, because an error may show only when the buffered bytes are flushed.
    out.close();
    return !out.fail();
}

// Shared by all CPrintStorage objects. While it is null, MapMathElementText changes no text.
ExportCharMapper g_exportCharMapper = nullptr;

} // namespace

// BuildElements asks this after it has sent tables and sheets to their own builders. A type that
// is not listed is no failure there: nothing is appended and the call still succeeds.
bool IsWrittenContainer(DWORD type) {
    switch (type) {
    case NodeCode::EditSentence:
    case NodeCode::EditFloat:
    case NodeCode::EditCell:
    case NodeCode::EditKimeiran:
    case NodeCode::EditGai:
    case NodeCode::EditRubyText:
    case NodeCode::EditRubyBase:
    case NodeCode::EditKasen:
    case NodeCode::EditCyukai:
    case NodeCode::EditKunten:
    case NodeCode::EditOkurigana:
        return true;
    default:
        return false;
    }
}

void SetExportCharMapper(ExportCharMapper mapper) {
    g_exportCharMapper = mapper;
}

// Covers a save that never reached FinishSave: its temporary files are removed with the object.
CPrintStorage::~CPrintStorage() {
    DiscardLinkedFiles();
}

// An empty message records the failure without showing anything, which is how Step passes on a
// failure.
void CPrintStorage::FailWrite(const CStringW& message) {
    m_bWriteFailed = TRUE;
    if (!message.IsEmpty()) m_Storage.ShowMessage(message);
}

// The storage's own sheet wins; otherwise the node's root serves if it is a sheet. The result can
// be null, and callers then work with an empty folder or base name.
CEditPrint* CPrintStorage::SheetOf(CEditNode* pNode) {
    if (m_Storage.m_pSheet) return m_Storage.m_pSheet;
    CQMXMLNode* root = pNode ? pNode->GetRoot() : nullptr;
    return root && TypeOf(root) == NodeCode::EditPrint ? static_cast<CEditPrint*>(root) : nullptr;
}

// "name-01.ext" beside the print file; a name already written by this save is passed over, so
// that the name field and the body never share one.
CString CPrintStorage::NextLinkedName(int& counter, const char* extension) {
    CEditPrint* sheet = SheetOf(nullptr);
    const char* base = sheet ? sheet->m_strFileName.GetString() : "";
    for (;;) {
        char buf[512];
        // The counter is raised before use and stays raised: base "test" with counter 0 gives
        // "test-01.bin", and the hundredth name simply grows to "test-100.bin".
        std::snprintf(buf, sizeof buf, "%s-%02d.%s", base, ++counter, extension);
        if (!m_StagedNames.count(CString(buf))) return CString(buf);
    }
}

// Moves each temporary file to its final name, replacing a file already there. One failed rename
// removes that temporary file and makes the result FALSE, but the remaining files are still moved
// and those already moved stay. The sheet is told of a file only once it stands under its final
// name.
BOOL CPrintStorage::CommitLinkedFiles() {
    BOOL ok = TRUE;
    CEditPrint* sheet = SheetOf(nullptr);
    for (const auto& f : m_StagedFiles) {
        if (std::rename(f.first.GetString(), f.second.GetString()) != 0) {
            std::remove(f.first.GetString());
            ok = FALSE;
            continue;
        }
        if (sheet) sheet->AddWrittenFile(f.second.GetString());
    }
    m_StagedFiles.clear();
    m_StagedNames.clear();
    return ok;
}

// Ends a save. The result can turn from TRUE to FALSE here when a linked file cannot be moved into
// place. The failure flag is cleared either way, so one failed save does not block the next.
BOOL CPrintStorage::FinishSave(BOOL ok) {
    if (ok)
        ok = CommitLinkedFiles();
    else
        DiscardLinkedFiles();
    m_bWriteFailed = FALSE;
    return ok;
}

// Removes the temporary names only, so files of an earlier save under the final names survive a
// failed one.
void CPrintStorage::DiscardLinkedFiles() {
    for (const auto& f : m_StagedFiles) std::remove(f.first.GetString());
    m_StagedFiles.clear();
    m_StagedNames.clear();
}

// The element and its size are appended before the image is looked at, so a picture without an
// image still keeps its place in the tree.
void CPrintStorage::WriteLinkedPicture(CEditGraphic* pGraphic, CQMXMLNode* pBlock) {
    CFoExternalGraphicNode* g = AppendElement<CFoExternalGraphicNode>(pBlock, ELEM_FO_EXTERNAL_GRAPHIC);
    g->m_size.m_first = pGraphic->m_Layout.nWidth;
    g->m_size.m_second = pGraphic->m_Layout.nHeight;
    CEditPrint* sheet = SheetOf(pGraphic);
    const CString folder = sheet ? sheet->m_strDrive + sheet->m_strDir : CString();
    if (!pGraphic->m_hImage) {
        KeepUnreadPicture(pGraphic, g, folder);
        return;
    }
    CString ext;
    pGraphic->GetImageExtension(&ext);
    const CString name = NextLinkedName(m_nPictureFiles, ext.GetString());
    const CString path = folder + name;
    // The temporary file lies in the target's own folder, so that the later rename stays within
    // one file system.
    const CString temp = path + ".qmtmp";
    // The file is not staged yet, so DiscardLinkedFiles would not find a half-written one; it has
    // to be removed here. The message names the final path rather than the temporary one.
    if (!pGraphic->SaveImageFile(temp.GetString())) {
        std::remove(temp.GetString());
        FailWrite(CStringW(u"イメージの保存に失敗しました。\n\n") + AnsiToWide(path.GetString()));
        throw CWriteAbort();
    }
    m_StagedFiles.emplace_back(temp, path);
    m_StagedNames.insert(name);
    // The link holds the bare name without the folder, so it is relative to the print file.
    g->m_strSrc = name;
}

// A picture whose file could not be read holds no image to save. It keeps its place, its size
// and its link: the file it names goes beside the print file under the picture's new name when
// it is still there, else the link keeps naming it. The save goes on after the message.
void CPrintStorage::KeepUnreadPicture(CEditGraphic* pGraphic, CFoExternalGraphicNode* pElement,
                                      const CString& folder) {
    const std::string source = pGraphic->m_strPath.str();
    // Without a path there is nothing to copy or name: the element keeps its size and gets no
    // link, and no message appears.
    if (source.empty()) return;
    const size_t slash = source.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // "a.b.jpg" gives "jpg"; a name without a dot, or with its only dot in front such as ".photo",
    // gives "img".
    const std::string ext = dot == std::string::npos || dot == 0 ? "img" : name.substr(dot + 1);
    const CString target = NextLinkedName(m_nPictureFiles, ext.c_str());
    const CString path = folder + target;
    const CString temp = path + ".qmtmp";
    if (CopyWholeFile(source, temp.str())) {
        m_StagedFiles.emplace_back(temp, path);
        m_StagedNames.insert(target);
        pElement->m_strSrc = target;
    } else {
        std::remove(temp.GetString());
        // Only the file name is kept; the folder of the source path is dropped from the link.
        pElement->m_strSrc = CString(name);
    }
    // Shown whether or not the copy worked. It goes to ShowMessage directly and not through
    // FailWrite, so m_bWriteFailed stays as it was and nothing is thrown.
    m_Storage.ShowMessage(CStringW(u"イメージの保存に失敗しました。\n\n") +
                          AnsiToWide((folder + pElement->m_strSrc).GetString()));
}

void CPrintStorage::WriteLinkedObject(CEditObject* pObject, CQMXMLNode* pBlock) {
    CFoInstreamForeignObjectNode* fo =
        AppendElement<CFoInstreamForeignObjectNode>(pBlock, ELEM_FO_INSTREAM_FOREIGN_OBJECT);
    CObjectNode* o = AppendElement<CObjectNode>(fo, ELEM_OBJECT);
    o->m_nWidth = pObject->m_Layout.nWidth;
    o->m_nHeight = pObject->m_Layout.nHeight;
    const CString name = NextLinkedName(m_nObjectFiles, "bin");
    o->m_strData = name;
    // Reserved even for an object without an item. BuildSheetElements sets the counters back to 0,
    // so this set is what keeps a later picture or object from getting the same name.
    m_StagedNames.insert(name);
    // A node without an item is a blank object: its item names a file that is not written.
    CEditObjectItem* item = pObject->GetItem();
    if (!item) return;
    CEditPrint* sheet = SheetOf(pObject);
    const CString path = (sheet ? sheet->m_strDrive + sheet->m_strDir : CString()) + name;
    const CString temp = path + ".qmtmp";
    CStringW message;
    try {
        CFile file(temp.GetString(), CFile::modeCreate | CFile::modeWrite);
        // Staged as soon as the file exists, so that if Serialize or a Close throws, FinishSave
        // still finds the partial file and deletes it. If the CFile constructor throws, nothing is
        // staged.
        m_StagedFiles.emplace_back(temp, path);
        CArchive ar(&file, CArchive::store);
        item->Serialize(ar);
        // The archive closes before the file because it still has to flush its buffer into it.
        // Both closes stand inside the try, so a full disk noticed only at this point is reported
        // like any other write error.
        ar.Close();
        file.Close();
        return;
    } catch (CException* e) {
        char text[512] = "";
        e->GetErrorMessage(text, sizeof text);
        // CFile and CArchive throw their exceptions by pointer, and the catcher has to delete
        // them; the text was copied out first.
        e->Delete();
        // The file error names the file the user knows, not its temporary name.
        std::string shown = text;
        const size_t at = shown.find(temp.str());
        if (at != std::string::npos) shown.replace(at, temp.str().size(), path.str());
        message = AnsiToWide(shown.c_str());
    } catch (...) {
    }
    // Reached with an empty message when the exception gave no text or was not a CException.
    if (message.IsEmpty())
        message = CStringW(u"ファイルを作成できません。\n\n") + AnsiToWide(path.GetString());
    FailWrite(message);
    throw CWriteAbort();
}

// A formula becomes one math item. A formula of several lines keeps every line: they go into
// a one-column, left-aligned mtable (one mtr per line), which every MathML reader takes; the
// table is marked so that this program reads it back as one formula of several lines.
void CPrintStorage::BuildFormulaElement(CEditNode* pFormula, CQMXMLNode* pBlock) {
    CFoInstreamForeignObjectNode* fo =
        AppendElement<CFoInstreamForeignObjectNode>(pBlock, ELEM_FO_INSTREAM_FOREIGN_OBJECT);
    CMathElemNode* math = AppendElement<CMathElemNode>(fo, ELEM_MATH);
    // Only mode 2 is carried over; for other values the math element keeps the mode it was created
    // with.
    if (pFormula->m_nMode == 2) math->m_nMode = 2;
    const std::vector<int> starts = FormulaRowStarts(pFormula);
    // One line needs no table: its items go straight into the math element.
    if (starts.size() == 1) {
        BuildMathRowElements(pFormula, 0, math);
        return;
    }
    // Several lines share one math element, so the whole-formula underline and its m_bango are put
    // there, once, and only when the formula has an underline.
    if (pFormula->m_ShadingAttr.m_afterKind != 0) {
        math->m_shadingBorder.m_afterKind = pFormula->m_ShadingAttr.m_afterKind;
        math->m_shadingBorder.m_afterWidth = pFormula->m_ShadingAttr.m_afterWidth;
        math->m_bango.Copy(pFormula->m_BangoAttr);
    }
    CMtableNode* table = AppendElement<CMtableNode>(math, ELEM_MTABLE);
    table->m_lineSpacing.m_align = ATTR_ALIGN_LEFT;
    table->m_bLines = 1;
    for (int start : starts) {
        CMathElemNode* tr = AppendElement<CMathElemNode>(table, ELEM_MTR);
        CMathElemNode* td = AppendElement<CMathElemNode>(tr, ELEM_MTD);
        CMathElemNode* row = AppendElement<CMathElemNode>(td, ELEM_MROW);
        BuildMathRowElements(pFormula, start, row);
        // The whole-formula underline stands on the math element only.
        row->m_shadingBorder.m_afterKind = ATTR_LINE_NONE;
        row->m_shadingBorder.m_afterWidth = ATTR_WIDTH_THIN;
        row->m_bango.Reset();
    }
}

// Walks the children once with two pieces of state: the open block (null means the next child that
// is not a float opens one) and the pending run of equally formatted characters. A line break ends
// both. For example, a, b, CR, c, CR gives two blocks, with the inlines "ab" and "c". A failure
// leaves as an exception, so callers need a Step around it.
void CPrintStorage::BuildContainerElements(CEditNode* pContainer, CQMXMLNode* pParent, CWriteContext& ctx) {
    CQMXMLNode* block = nullptr;
    CPendingRun run;
    for (int i = 0; i < pContainer->GetChildCount(); ++i) {
        CEditNode* c = pContainer->GetEditChild(i);
        if (!c) throw CWriteAbort();
        const DWORD type = TypeOf(c);
        // A float becomes a sibling of the blocks and touches neither the run nor the open block:
        // a, float, b, CR gives one block with "ab", followed by the float.
        if (type == NodeCode::EditFloat) {
            CFoFloatNode* f = AppendElement<CFoFloatNode>(pParent, ELEM_FO_FLOAT);
            static_cast<CEditFloat*>(c)->CopyPositionToFoNode(f);
            BuildContainerElements(c, f, ctx);
            continue;
        }
        // Opened only when a child needs it, so neither a container of floats alone nor a closing
        // line break leaves an empty block.
        if (!block) block = AppendElement<CFoBlockNode>(pParent, ELEM_FO_BLOCK);
        if (IsCharacter(c)) {
            // The break's own character format is written only for an empty line; after text, the
            // run's first character sets the format.
            if (type & NodeBits::LineBreak) {
                if (run.IsOpen()) {
                    run.Close(block);
                } else {
                    // An empty run is a blank one: its sp keeps xml:space="preserve".
                    CFoInlineNode* in = AppendElement<CFoInlineNode>(block, ELEM_FO_INLINE);
                    in->SetText(CStringW());
                    c->CopyFormatToFoNode(in);
                }
                // The line's format belongs to the block that ends here, so it must be copied
                // before the block is let go.
                if (CEditCR* cr = dynamic_cast<CEditCR*>(c)) cr->CopyLineFormatToFoNode(block);
                block = nullptr;
            } else if (!run.IsOpen()) {
                run.Start(c);
            } else if (!run.Extend(c)) {
                run.Close(block);
                run.Start(c);
            }
            continue;
        }
        // The text before an object must reach the block first, or the object would change places
        // with it.
        run.Close(block);
        // Tested by its bit rather than by a type code, so this comes before the switch, which
        // compares whole codes.
        if (type & NodeBits::Formula) {
            BuildFormulaElement(c, block);
            continue;
        }
        switch (type) {
        case NodeCode::EditGraphic:
            WriteLinkedPicture(static_cast<CEditGraphic*>(c), block);
            break;
        case NodeCode::EditObject:
            WriteLinkedObject(static_cast<CEditObject*>(c), block);
            break;
        case NodeCode::EditTable: {
            CQMXMLNode* box = AppendElement<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
            CQMXMLNode* tac = AppendElement<CFoTableAndCaptionNode>(box, ELEM_FO_TABLE_AND_CAPTION);
            if (!BuildTableElements(static_cast<CEditTable*>(c), tac, &ctx)) throw CWriteAbort();
            break;
        }
        case NodeCode::EditHaiten: {
            CEditHaiten* mark = static_cast<CEditHaiten*>(c);
            // A mark with both values below 1 writes no element; 0 and 5 would still be written.
            // The run has been closed by now, so text on either side of a skipped mark stays in
            // two inlines.
            if (mark->m_Haiten.m_p1 < 1 && mark->m_Haiten.m_p3 < 1) break;
            CQMXMLNode* fo =
                AppendElement<CFoInstreamForeignObjectNode>(block, ELEM_FO_INSTREAM_FOREIGN_OBJECT);
            CHaitenAttr& written = AppendElement<CHaiNode>(fo, ELEM_HAI)->m_haiten;
            written.Copy(mark->m_Haiten);
            // The file says whether the mark shows: a small question's record has no
            // visibility of its own (the load clears it), its mark does.
            written.m_visibility = mark->m_Layout.nHidden == 0 ? 1 : 0;
            break;
        }
        case NodeCode::EditRuby: {
            CQMXMLNode* box = AppendElement<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
            if (!BuildRubyElements(static_cast<CEditRuby*>(c), box, &ctx)) throw CWriteAbort();
            break;
        }
        case NodeCode::EditKasen:
        case NodeCode::EditCyukai: {
            CQMXMLNode* box = AppendElement<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
            // Both kinds use the same element, and the template kind is what tells them apart. The
            // recursion gets the box as parent, so the content has blocks and runs of its own.
            box->m_nTemplateKind = type == NodeCode::EditKasen ? TEMPLATE_KASEN : TEMPLATE_CYUKAI;
            BuildContainerElements(c, box, ctx);
            break;
        }
        case NodeCode::EditDmonno:
        case NodeCode::EditMonno: {
            CQMXMLNode* fo =
                AppendElement<CFoInstreamForeignObjectNode>(block, ELEM_FO_INSTREAM_FOREIGN_OBJECT);
            const bool big = type == NodeCode::EditDmonno;
            AppendElement<CNumberElemNode>(fo, big ? ELEM_DNO : ELEM_NO)->m_nNumberingStyle =
                static_cast<CEditNumberBase*>(c)->m_nStyle;
            break;
        }
        case NodeCode::EditKan: {
            CQMXMLNode* box = AppendElement<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
            if (!BuildKanbunElements(static_cast<CEditKan*>(c), box, &ctx)) throw CWriteAbort();
            break;
        }
        // Other types are passed over without failing the save.
        default:
            break;
        }
    }
    // A run still pending at the end has no line break to close it: well-formed containers
    // end with one.
}

// The entry for any node, and the one the table, ruby and kunten builders come back to for their
// contents, so nesting can go to any depth. A caller without a context gets a fresh one that lasts
// for this call.
BOOL CPrintStorage::BuildElements(CEditNode* pContainer, CQMXMLNode* pParent, CWriteContext* pCtx) {
    if (QMIsNullNode(pContainer) || !pParent) return FALSE;
    CWriteContext local;
    CWriteContext& ctx = pCtx ? *pCtx : local;
    const DWORD type = TypeOf(pContainer);
    if (type == NodeCode::EditTable)
        return BuildTableElements(static_cast<CEditTable*>(pContainer), pParent, &ctx);
    if (type == NodeCode::EditPrint)
        return BuildSheetElements(static_cast<CEditPrint*>(pContainer), pParent, &ctx);
    return Step([&] {
        if (IsWrittenContainer(type)) BuildContainerElements(pContainer, pParent, ctx);
    });
}

// Turns exceptions into a FALSE result and sets m_bWriteFailed. In nested builds the caller throws
// CWriteAbort on that FALSE and its own Step catches it, so the failure climbs level by level. The
// empty message keeps these levels from each showing one.
BOOL CPrintStorage::Step(const std::function<void()>& step) {
    if (TrapFailures(step)) return TRUE;
    FailWrite(CStringW());
    return FALSE;
}

BOOL CPrintStorage::BuildSheetElements(CEditPrint* pSheet, CQMXMLNode* pParent, CWriteContext* pCtx) {
    if (QMIsNullNode(pSheet) || !pParent) return FALSE;
    // Each build of a sheet numbers its files from 01 again; NextLinkedName skips the names
    // already used in this save.
    m_nPictureFiles = 0;
    m_nObjectFiles = 0;
    return Step([&] {
        for (int i = 0; i < pSheet->GetChildCount(); ++i) {
            CEditNode* c = pSheet->GetEditChild(i);
            const DWORD type = c ? TypeOf(c) : 0;
            // A null child has type 0 and is skipped here along with the other types.
            if (type != NodeCode::EditSentence && type != NodeCode::EditGai && type != NodeCode::EditKaiPage)
                continue;
            CFoBlockContainerNode* box =
                AppendElement<CFoBlockContainerNode>(pParent, ELEM_FO_BLOCK_CONTAINER);
            // A paragraph that stood in a page break's place is saved in that place again, as
            // the part path list says.
            if (type == NodeCode::EditKaiPage ||
                (type == NodeCode::EditSentence && static_cast<CEditSentence*>(c)->m_nPartKind == 6)) {
                // A page break is an empty box with these two marks; the continue keeps a
                // paragraph's own text out of it.
                box->m_nTemplateKind = TEMPLATE_KAIPAGE;
                box->m_breakAfter.m_first = 2;
                continue;
            }
            // EditGai nodes come through this cast as well, so their class has to remain a
            // CEditSentence.
            static_cast<CEditSentence*>(c)->CopyVisibilityToFoNode(box);
            if (type == NodeCode::EditGai) box->m_nTemplateKind = TEMPLATE_GAI;
            // The sheet-wide spacings are repeated in each box, ahead of its content.
            CFoInitialPropertySetNode* spacing =
                AppendElement<CFoInitialPropertySetNode>(box, ELEM_FO_INITIAL_PROPERTY_SET);
            spacing->m_lineSpacing.m_spacing = pSheet->m_LineSpacingAttr.m_spacing;
            spacing->m_decoration.m_letterSpacing = pSheet->m_DecorationAttr.m_letterSpacing;
            // Each child gets its own copy, so what one paragraph changes in the context does not
            // reach the next.
            CWriteContext copy = pCtx ? *pCtx : CWriteContext();
            if (!BuildElements(c, box, &copy)) throw CWriteAbort();
        }
    });
}

BOOL CPrintStorage::BuildTableElements(CEditTable* pTable, CQMXMLNode* pTableAndCaption,
                                       CWriteContext* pCtx) {
    if (QMIsNullNode(pTable) || !pTableAndCaption) return FALSE;
    return Step([&] {
        CQMXMLNode* table = AppendElement<CFoTableNode>(pTableAndCaption, ELEM_FO_TABLE);
        CQMXMLNode* body = AppendElement<CFoTableBodyNode>(table, ELEM_FO_TABLE_BODY);
        for (int r = 0; r < pTable->m_nRows; ++r) {
            CQMXMLNode* row = AppendElement<CFoTableRowNode>(body, ELEM_FO_TABLE_ROW);
            for (int col = 0; col < pTable->m_nColumns; ++col) {
                // Cells are stored row by row: with 4 columns, row 1 and column 2 is child 6.
                CEditNode* cell = pTable->GetEditChild(r * pTable->m_nColumns + col);
                // A grid short of cells ends here: every cell it has is written.
                if (!cell) return;
                CFoTableCellNode* el = AppendElement<CFoTableCellNode>(row, ELEM_FO_TABLE_CELL);
                // The border is kept on the table node and written to every cell, all with the
                // same kind and width.
                el->m_shadingBorder.m_borderKind = pTable->m_ShadingAttr.m_borderKind;
                el->m_shadingBorder.m_borderWidth = pTable->m_ShadingAttr.m_borderWidth;
                if (!BuildElements(cell, el, pCtx)) throw CWriteAbort();
            }
        }
    });
}

// Child 0 is the base and child 1 the reading, and a missing one is skipped. BuildElements traps
// its own failures, so no Step is needed around the two calls; the caller turns FALSE into an
// abort.
BOOL CPrintStorage::BuildRubyElements(CEditRuby* pRuby, CQMXMLNode* pContainer, CWriteContext* pCtx) {
    if (QMIsNullNode(pRuby) || !pContainer) return FALSE;
    pRuby->CopyDecorationToFoNode(pContainer);
    pContainer->m_nTemplateKind = TEMPLATE_RUBY;
    // The reading first, then the base.
    CEditNode* base = pRuby->GetEditChild(0);
    CEditNode* reading = pRuby->GetEditChild(1);
    if (reading && !BuildElements(reading, pContainer, pCtx)) return FALSE;
    if (base && !BuildElements(base, pContainer, pCtx)) return FALSE;
    return TRUE;
}

// Writes three blocks in a fixed order: part 2, the reading marks, part 3. The marks block has
// five inlines in form A (parts 0, 1, 4, 5, 6) and four in form B (parts 0 and 1, the node's own
// hyphen, part 5).
BOOL CPrintStorage::BuildKanbunElements(CEditKan* pKan, CQMXMLNode* pContainer, CWriteContext* pCtx) {
    if (QMIsNullNode(pKan) || !pContainer) return FALSE;
    return Step([&] {
        if (CFoInlineContainerNode* box = dynamic_cast<CFoInlineContainerNode*>(pContainer)) {
            box->m_shadingBorder.Copy(pKan->m_ShadingAttr);
            box->m_bango.Copy(pKan->m_BangoAttr);
        }
        const bool formA = pKan->m_nFrameMode == 0;
        pContainer->m_nTemplateKind = formA ? TEMPLATE_KAN_A : TEMPLATE_KAN_B;
        auto partBlock = [&](CEditNode* part) {
            // Appended even when the part is missing, so the blocks after it keep their positions.
            CQMXMLNode* block = AppendElement<CFoBlockNode>(pContainer, ELEM_FO_BLOCK);
            if (part && !BuildElements(part, block, pCtx)) throw CWriteAbort();
        };
        // One inline per reading-mark part: the format of its first character, the text up to
        // its line break.
        auto markInline = [&](CQMXMLNode* block, CEditContainer* part, int script) {
            CFoInlineNode* in = AppendElement<CFoInlineNode>(block, ELEM_FO_INLINE);
            // A missing part likewise leaves an empty inline, which holds its place among the
            // marks.
            if (!part) return in;
            CStringW text;
            for (int i = 0; i < part->GetChildCount(); ++i) {
                CEditNode* c = part->GetEditChild(i);
                if (TypeOf(c) & NodeBits::LineBreak) break;
                text += c->GetText();
            }
            // In an empty part the first child is the line break itself, so the inline takes the
            // break's format and has no text.
            if (CEditNode* first = part->GetEditChild(0)) first->CopyFormatToFoNode(in);
            in->SetText(text);
            // Set after the format copy, so that the position given here wins; with 0 the copied
            // one stays.
            if (script) in->m_script.m_position = script;
            return in;
        };
        partBlock(pKan->GetPart2());
        CQMXMLNode* marks = AppendElement<CFoBlockNode>(pContainer, ELEM_FO_BLOCK);
        markInline(marks, pKan->GetPart0(), 0);
        markInline(marks, pKan->GetPart1(), 0);
        if (formA) {
            markInline(marks, pKan->GetPart4(), ATTR_SCRIPT_SUPER);
        } else {
            CFoInlineNode* own = AppendElement<CFoInlineNode>(marks, ELEM_FO_INLINE);
            pKan->m_Hyphen.CopyFormatToFoNode(own);
            own->SetText(pKan->m_Hyphen.GetText());
            own->m_script.m_position = ATTR_SCRIPT_SUPER;
        }
        CEditKunten* returnMarks = pKan->GetPart5();
        CFoInlineNode* fourth = markInline(marks, returnMarks, ATTR_SCRIPT_SUB);
        // The return marks overlap by the part's advance ratio: the run carries the overlap of
        // its first character as a negative spacing.
        if (returnMarks) {
            // The ratio is a percentage: width 200 and ratio 70 give -(200 * 30 / 100) = -60, and
            // ratio 100 gives 0. The division drops fractions, so width 25 gives -7. A part
            // without characters keeps the spacing it has.
            if (CEditNode* first = returnMarks->GetEditChild(0))
                fourth->m_decoration.m_letterSpacing =
                    -(first->m_Layout.nWidth * (100 - returnMarks->m_nAdvanceRatio) / 100);
        }
        if (formA) markInline(marks, pKan->GetPart6(), 0);
        partBlock(pKan->GetPart3());
    });
}

// Works in place on an element tree that is already built, going down from pElement, whose own
// text is left alone. An exception ends the pass quietly: what was replaced so far stays, and the
// caller is not told.
void CPrintStorage::MapMathElementText(CQMXMLNode* pElement) {
    if (QMIsNullNode(pElement)) return;
    try {
        for (CQMXMLNode* child : pElement->GetChildren()) {
            if (!child) continue;
            const int code = child->GetType();
            if (code == ELEM_FO_INLINE) {
                const CStringW& text = child->GetText();
                WCHAR mapped = 0;
                if (!text.IsEmpty() && g_exportCharMapper && g_exportCharMapper(text.GetAt(0), &mapped)) {
                    child->SetText(mapped);
                    // In vertical writing the face name takes the leading "@" by which Windows
                    // names the variant of a font for vertical text.
                    if (CFoInlineNode* in = dynamic_cast<CFoInlineNode*>(child))
                        in->m_font.SetFace(SheetIsVertical ? "@Orvane Gaiji" : "Orvane Gaiji");
                }
                continue;
            }
            // The text of an mo is left as it is, but its children are still visited below.
            if ((code & ELEM_CLASS_MATH) && code != ELEM_MO && g_exportCharMapper) {
                CStringW text = child->GetText();
                bool replaced = false;
                for (int i = 0; i < text.GetLength(); ++i) {
                    WCHAR mapped = 0;
                    if (g_exportCharMapper(text.GetAt(i), &mapped)) {
                        // One character goes out and one comes in, so the length and the loop
                        // index stay valid: "abc" at i = 1 becomes "ac", then "a", the mapped
                        // character and "c".
                        text.Delete(i);
                        text = text.Left(i) + CStringW(mapped) + text.Mid(i);
                        replaced = true;
                    }
                }
                // An element without a hit keeps its font. After a hit the new face applies to the
                // whole element, including characters that were not replaced.
                if (replaced) {
                    child->SetText(text);
                    if (CMathElemNode* m = dynamic_cast<CMathElemNode*>(child))
                        m->m_font.SetFace("Orvane Gaiji");
                }
            }
            // Reached by math elements and by other nodes too; an fo:inline has left the loop body
            // above, so its children are not visited.
            MapMathElementText(child);
        }
    } catch (...) {
    }
}
