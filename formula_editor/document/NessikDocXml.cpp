// The formula document text: parsed into the formula tree under the root, and written back
// from it. The sheet editor's readers and writers do the tables, furigana and kanbun.
#include "formula_editor/document/NessikDoc.h"

#include "model/core/Switches.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditObject.h"
#include "model/formula/EditMath.h"
#include "model/mathml/MathMLReader.h"
#include "model/mathml/MathMLWriter.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKasen.h"
#include "model/textparts/EditRuby.h"
#include "model/xml/ElementNodes.h"
#include "platform/afx/File.h"
#include "platform/win/CodePage.h"
#include "storage/FoWriter.h"
#include "storage/SaveSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Gives the XPath queries below their fo prefix. It has to be set as SelectionNamespaces before
// //fo:block-container is selected, because an unbound prefix makes the query fail.
const WCHAR kNamespaces[] = u"xmlns:fo='http://www.w3.org/1999/XSL/Format'";
// WriteFormulaText has the empty block-container filled with the formula. The declared encoding
// decides the bytes that saving the DOM produces, and the reader of those bytes decodes them with
// CP_ACP, so the two have to agree.
const WCHAR kTemplate[] = u"<?xml version='1.0' encoding='Shift-JIS'?>"
                          u"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' version='1.0'>"
                          u"<fo:block-container/></fo:root>";
// The id on the root carries the hidden state through a save: ReadFormulaDom finds it there and
// sets ShowInlineAnswers to 0.
const WCHAR kTemplateAnswersHidden[] = u"<?xml version='1.0' encoding='Shift-JIS'?>"
                                       u"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' version='1.0' "
                                       u"id='cyukaiinvisible'><fo:block-container/></fo:root>";

// Carries no data and is no CException, so the CException* handlers pass it by and only catch
// (...) stops it. Any message has to be in m_strLastError before the throw.
struct CReadAbort {};

// Null gives 0, so the result of GetFirstChild on an empty element can be tested without a null
// check of its own.
int CodeOf(const CQMXMLNode* p) {
    return p ? p->GetType() : 0;
}

// Matches a part of the id, so the mark is still found when the id holds other text around it. A
// missing element, a missing id and an empty id all give false.
bool IdContains(const IXMLDOMElementPtr& e, const WCHAR* what) {
    if (!e) return false;
    const std::optional<std::u16string> id = e->getAttribute(u"id");
    return id && !id->empty() && id->find(what) != std::u16string::npos;
}

// The reason arrives as wide text and is converted first, because the %s of this narrow format
// string needs a narrow one.
CString ParseErrorText(const IXMLDOMParseErrorPtr& error) {
    if (!error) return CString("XML Parsing Error");
    const CString reason = CStringW(error->reason().c_str()).GetAnsi();
    CString text;
    text.Format("XML Parsing Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s",
                (unsigned)error->errorCode(), (long)error->line(), (long)error->linepos(),
                reason.GetString());
    return text;
}

// Takes ownership of pNode. The node stays in the unique_ptr until the parent has accepted it, so
// a throw from the budget or a refused append frees it. The budget is charged before linking, so
// no node enters the formula tree through here uncounted.
template <class T> T* Append(CNodeBudget& budget, CQMXMLNode* pParent, T* pNode) {
    std::unique_ptr<T> owned(pNode);
    budget.Take(1);
    if (pParent->AppendChild(owned.get()) < 0) throw CReadAbort();
    return owned.release();
}

// Counts the node itself and everything below it: a node with two childless children gives 1 + 1 +
// 1 = 3.
size_t CountNodes(const CQMXMLNode* p) {
    size_t n = 1;
    for (const CQMXMLNode* c : p->GetChildren()) n += CountNodes(c);
    return n;
}

// The class comes from the code and T is only what the caller expects. When they disagree the cast
// gives null, the new node is freed and the write is abandoned. The parent owns the node once
// release has run.
template <class T> T* AppendElement(CQMXMLNode* pParent, int code) {
    std::unique_ptr<CQMXMLNode> p(CreateXMLNode(code));
    T* e = dynamic_cast<T*>(p.get());
    if (!e || pParent->AppendChild(p.get()) < 0) throw CReadAbort();
    p.release();
    return e;
}

// A node with both bits set is an object with content of its own and needs its own element. Line
// breaks must pass this test too, since BuildContainer looks for them only among the plain
// characters.
bool IsPlainCharacter(const CEditNode* p) {
    const DWORD t = (DWORD)p->GetType();
    return (t & NodeBits::Character) && !(t & NodeBits::Container);
}

// The user's temporary folder, as the exports take it.
std::string TempFolder() {
    // An empty TMPDIR counts as unset. The result ends in a slash so that a file name can be
    // appended directly: /var/tmp becomes /var/tmp/.
    const char* t = std::getenv("TMPDIR");
    std::string folder = t && *t ? t : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

// Reading.

BOOL CNessikDoc::ParseFormulaText(CEditMathSentence* pRoot, const CStringW& text) {
    // Cleared first, so a message found after a failure belongs to this call. A failure that has
    // no message of its own leaves it empty.
    m_strLastError.Empty();
    return TrapFailures([&] {
        IXMLDOMDocument2Ptr dom = CreateXmlDocument();
        if (!dom) dom = CreateXmlDocument();
        if (!dom) throw CReadAbort();
        // The parse error belongs to this DOM object, so its text is taken before the throw lets
        // the object go.
        if (!LoadXmlWithBom(dom, text)) {
            m_strLastError = ParseErrorText(dom->parseError());
            throw CReadAbort();
        }
        if (!ReadFormulaDom(pRoot, dom)) throw CReadAbort();
    })
               ? TRUE
               : FALSE;
}

// Works in two stages: the DOM is first turned into a tree of element nodes, then ReadFoNode walks
// that tree and builds the formula under pRoot. TRUE says that the data was recognised and walked,
// not that every element in it produced a node.
BOOL CNessikDoc::ReadFormulaDom(CEditMathSentence* pRoot, const IXMLDOMDocument2Ptr& pDom) {
    if (!pRoot || !pDom) return FALSE;
    try {
        pDom->setProperty(u"SelectionLanguage", u"XPath");
        pDom->setProperty(u"SelectionNamespaces", kNamespaces);
        IXMLDOMElementPtr box = pDom->selectSingleNode(u"//fo:block-container");
        if (IdContains(box, u"converted")) m_bSizeFixed = TRUE;
        IXMLDOMElementPtr top = pDom->documentElement();
        // This compares the qualified name, so the prefix must be spelled fo here, while the query
        // above goes by the namespace address.
        if (!top || top->nodeName() != u"fo:root") {
            m_strLastError = "the formula's data has no fo:root";
            return FALSE;
        }
        if (IdContains(top, u"cyukaiinvisible")) ShowInlineAnswers = 0;
        std::unique_ptr<CQMXMLNode> tree(CreateFoElementTree(top));
        if (!tree || CodeOf(tree.get()) != ELEM_FO_ROOT) {
            m_strLastError = "the formula's data is too large or not XSL-FO";
            return FALSE;
        }
        // The budget is shared by all the reading methods, so it is set back to the full limit
        // before each walk. Otherwise the nodes of an earlier read would count against this one.
        m_Storage.GetNodeBudget().Reset(m_nNodeLimit);
        ReadFoNode(tree.get(), pRoot);
        return TRUE;
    } catch (CException* e) {
        // MFC exceptions are thrown as pointers, and the handler that ends one has to delete it.
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

// Recurses through the elements that only hold others, while ReadFoChild handles what stands
// inside a container. Exceptions stop at the innermost call: it returns 0, what was already
// appended stays in the tree, and the loop of the caller goes on with the next sibling.
int CNessikDoc::ReadFoNode(CQMXMLNode* pElement, CEditNode* pTarget) {
    if (!pElement || !pTarget) return 0;
    CNodeBudget& budget = m_Storage.GetNodeBudget();
    try {
        switch (CodeOf(pElement)) {
        case ELEM_FO_ROOT:
            for (CQMXMLNode* c : pElement->GetChildren()) ReadFoNode(c, pTarget);
            break;
        case ELEM_FO_FLOW:
            for (CQMXMLNode* c : pElement->GetChildren()) {
                // A flow is made of block-containers, and each becomes a part of its own under
                // pTarget. Anything else directly in the flow is skipped.
                if (CodeOf(c) != ELEM_FO_BLOCK_CONTAINER) continue;
                if (c->m_nTemplateKind == TEMPLATE_GAI) {
                    CEditGai* box = Append(budget, pTarget, new CEditGai);
                    box->SetVisibilityFromFoNode(c);
                    ReadFoNode(c, box);
                } else if (c->m_nTemplateKind == TEMPLATE_KAIPAGE) {
                    Append(budget, pTarget, new CEditKaiPage);
                } else {
                    CEditSentence* part = Append(budget, pTarget, new CEditSentence);
                    part->SetVisibilityFromFoNode(c);
                    ReadFoNode(c, part);
                    // A part has to end in a line break. Blocks bring their own through
                    // ReadFoInline, so this adds one only when the part is empty or ends in
                    // something else, such as a float or a table.
                    CQMXMLNode* last = part->GetLastChild();
                    if (!last || !((DWORD)last->GetType() & NodeBits::LineBreak))
                        Append(budget, part, new CEditCR);
                }
            }
            break;
        case ELEM_FO_BLOCK_CONTAINER:
            // Only the formula's root sentence takes the stored width and height. Other targets
            // are filled through this same case and keep their own measurements.
            if ((DWORD)pTarget->GetType() == NodeCode::EditMathSentence) {
                auto* bc = static_cast<CFoBlockContainerNode*>(pElement);
                pTarget->m_Layout.nWidth = bc->m_nWidth;
                pTarget->m_Layout.nHeight = bc->m_nHeight;
            }
            for (CQMXMLNode* c : pElement->GetChildren()) ReadFoChild(c, pTarget);
            break;
        case ELEM_FO_FLOAT:
        case ELEM_FO_INLINE_CONTAINER:
        case ELEM_FO_TABLE_CELL:
            for (CQMXMLNode* c : pElement->GetChildren()) ReadFoChild(c, pTarget);
            break;
        default:
            break;
        }
        return 1;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return 0;
}

// Has no handler of its own: a refused node or a spent budget unwinds to the ReadFoNode call that
// is walking the parent.
void CNessikDoc::ReadFoChild(CQMXMLNode* pChild, CEditNode* pTarget) {
    CNodeBudget& budget = m_Storage.GetNodeBudget();
    switch (CodeOf(pChild)) {
    case ELEM_FO_BLOCK:
        ReadFoInline(pChild, pTarget);
        break;
    case ELEM_FO_FLOAT: {
        CEditFloat* frame = Append(budget, pTarget, new CEditFloat);
        frame->SetPositionFromFoNode(pChild);
        ReadFoNode(pChild, frame);
        // An empty block still gives the frame its line break, so one child means no content. A
        // frame holding one letter and its break has two children and stays. The frame is already
        // linked, so it has to be detached as well as deleted.
        if (frame->GetChildCount() <= 1) frame->DetachAndDelete();
        break;
    }
    case ELEM_FO_INITIAL_PROPERTY_SET:
        // Makes no node: the element only passes its line and letter spacing to the container
        // around it, and a target of another type ignores it.
        if (auto* box = dynamic_cast<CEditContainer*>(pTarget)) {
            auto* set = static_cast<CFoInitialPropertySetNode*>(pChild);
            box->m_LineSpacingAttr.m_spacing = set->m_lineSpacing.m_spacing;
            box->m_DecorationAttr.m_letterSpacing = set->m_decoration.m_letterSpacing;
        }
        break;
    case ELEM_FO_TABLE_AND_CAPTION:
        // The table is linked before it is filled, so if reading it throws, the tree already owns
        // it.
        m_Storage.ReadFoTable(pChild, Append(budget, pTarget, new CEditTable));
        break;
    default:
        break;
    }
}

// Turns one block into one line: the children become nodes under pTarget in order, then a break
// closes them. The two stages have separate handlers, so after a failure in the content the line
// keeps what was read and the break is still tried. The result is 1 only if both went through.
int CNessikDoc::ReadFoInline(CQMXMLNode* pBlock, CEditNode* pTarget) {
    if (!pBlock || !pTarget) return 0;
    CNodeBudget& budget = m_Storage.GetNodeBudget();
    int ok = 1;
    try {
        for (CQMXMLNode* c : pBlock->GetChildren()) {
            switch (CodeOf(c)) {
            case ELEM_FO_INLINE_CONTAINER:
                // An empty container makes no node, whatever its kind.
                if (c->GetChildCount() == 0) break;
                switch (c->m_nTemplateKind) {
                case TEMPLATE_RUBY:
                    m_Storage.ReadFoRuby(c, Append(budget, pTarget, new CEditRuby));
                    break;
                case TEMPLATE_CYUKAI:
                    ReadFoNode(c, Append(budget, pTarget, new CEditCyukai));
                    break;
                case TEMPLATE_KAN_A:
                case TEMPLATE_KAN_B: {
                    CEditKan* kan = Append(budget, pTarget, new CEditKan);
                    kan->m_nFrameMode = c->m_nTemplateKind == TEMPLATE_KAN_B ? 1 : 0;
                    m_Storage.ReadFoKanbun(c, kan);
                    kan->LockFrame(TRUE);
                    break;
                }
                case TEMPLATE_KASEN:
                    ReadFoNode(c, Append(budget, pTarget, new CEditKasen));
                    break;
                default:
                    // A container of no special kind adds no level, and its content goes straight
                    // into pTarget. Tables depend on this: BuildContainer writes each one inside
                    // such a plain container.
                    ReadFoNode(c, pTarget);
                    break;
                }
                break;
            case ELEM_FO_INLINE: {
                // One character per UTF-16 unit, a surrogate pair kept whole.
                const std::u16string& s = c->GetText().str();
                CEditChar* first = nullptr;
                for (size_t i = 0; i < s.size();) {
                    // The units D842 DFB7 form one character of length 2. A high unit at the end
                    // of the text, or one followed by something else, is kept as a character of
                    // length 1, so i always moves on and no unit is lost.
                    const bool pair = s[i] >= 0xD800 && s[i] < 0xDC00 && i + 1 < s.size() &&
                                      s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000;
                    const size_t len = pair ? 2 : 1;
                    CEditChar* ch = Append(budget, pTarget, new CEditChar(CStringW(s.data() + i, (int)len)));
                    // The format is taken from the element once, for the first character, and
                    // copied from there. For "abc", a reads the element while b and c copy a. That
                    // equal format lets BuildContainer join them into one inline again.
                    if (first)
                        ch->CopyFormat(first);
                    else
                        (first = ch)->SetFormatFromFoNode(c);
                    i += len;
                }
                break;
            }
            case ELEM_FO_INSTREAM_FOREIGN_OBJECT: {
                // Only the first child counts, and it has to be a math element. An object without
                // one, or one that gives no formula, is left out while the rest of the line is
                // read.
                CQMXMLNode* math = c->GetFirstChild();
                if (CodeOf(math) != ELEM_MATH) break;
                std::unique_ptr<CEditMath> formula(BuildFormulaFromMathElement(math));
                if (!formula) break;
                // The formula was built outside Append, so all its nodes are charged here in one
                // step, before it is linked. Until release the unique_ptr frees it if the budget
                // or the parent refuses.
                budget.Take(CountNodes(formula.get()));
                if (pTarget->AppendChild(formula.get()) < 0) throw CReadAbort();
                formula.release();
                break;
            }
            case ELEM_FO_EXTERNAL_GRAPHIC: {
                // Native data has no folder of its own: the picture keeps its place and size.
                auto* g = static_cast<CFoExternalGraphicNode*>(c);
                CEditGraphic* picture = Append(budget, pTarget, new CEditGraphic);
                // Width and height are taken only as a pair. If either is zero or negative the
                // picture keeps the size it was created with.
                if (g->m_size.m_first > 0 && g->m_size.m_second > 0) {
                    picture->m_Layout.nWidth = g->m_size.m_first;
                    picture->m_Layout.nHeight = g->m_size.m_second;
                }
                break;
            }
            case ELEM_FO_TABLE_AND_CAPTION:
                m_Storage.ReadFoTable(c, Append(budget, pTarget, new CEditTable));
                break;
            default:
                break;
            }
        }
    } catch (CException* e) {
        e->Delete();
        ok = 0;
    } catch (...) {
        ok = 0;
    }
    // Every block ends its line, in the block's line format.
    try {
        CEditCR* brk = Append(budget, pTarget, new CEditCR);
        brk->SetLineFormatFromFoNode(pBlock);
        // Each inline overwrites the font before it, so the break ends up with that of the last
        // one: inlines of 10.5 and then 12 points leave a 12 point break. A block with no inline
        // leaves the break's font as created.
        for (CQMXMLNode* c : pBlock->GetChildren())
            if (CodeOf(c) == ELEM_FO_INLINE) {
                brk->m_FontAttr.Copy(static_cast<CFoInlineNode*>(c)->m_font);
                brk->SyncLogFontFromFormat();
            }
    } catch (CException* e) {
        e->Delete();
        ok = 0;
    } catch (...) {
        ok = 0;
    }
    return ok;
}

// Writing.

BOOL CNessikDoc::BuildElements(CEditNode* pContainer, CQMXMLNode* pParent, CWriteContext* pCtx) {
    // A caller inside a larger write passes its own context so that it is shared, and without one
    // a fresh context lasts for this call. TRUE is also the answer for a type that is not written
    // at all, so it does not prove that elements were added.
    if (!pContainer || !pParent) return FALSE;
    CWriteContext local;
    CWriteContext& ctx = pCtx ? *pCtx : local;
    const DWORD type = (DWORD)pContainer->GetType();
    if (type == NodeCode::EditTable)
        return m_Storage.BuildTableElements(static_cast<CEditTable*>(pContainer), pParent, &ctx);
    if (type != NodeCode::EditMathSentence && !IsWrittenContainer(type)) return TRUE;
    return TrapFailures([&] { BuildContainer(pContainer, pParent, ctx); }) ? TRUE : FALSE;
}

// Cuts the flat list of children into lines and runs. The block is null between lines, and
// neighbouring characters of equal format wait in runText until something ends the run. For a, b,
// bold c and a break, one block is written with the inlines "ab" and "c". Nested containers
// recurse with a block and run of their own.
void CNessikDoc::BuildContainer(CEditNode* pContainer, CQMXMLNode* pParent, CWriteContext& ctx) {
    CQMXMLNode* block = nullptr;
    CEditNode* runFirst = nullptr;
    CStringW runText;
    // Writes into the current block, so it has to run before that pointer is cleared and before
    // another element is added to the line, or the text would land in the wrong place. The first
    // character stands for the format of the whole run.
    auto closeRun = [&] {
        if (!runFirst) return;
        CFoInlineNode* in = AppendElement<CFoInlineNode>(block, ELEM_FO_INLINE);
        in->SetText(runText);
        runFirst->CopyFormatToFoNode(in);
        runFirst = nullptr;
        runText.Empty();
    };
    for (int i = 0; i < pContainer->GetChildCount(); ++i) {
        CEditNode* c = pContainer->GetEditChild(i);
        if (!c) throw CReadAbort();
        const DWORD type = (DWORD)c->GetType();
        // A frame stands beside the blocks under pParent, not inside one. It leaves the open line
        // and run alone, so characters on both sides of it can still join one inline.
        if (type == NodeCode::EditFloat) {
            CFoFloatNode* f = AppendElement<CFoFloatNode>(pParent, ELEM_FO_FLOAT);
            static_cast<CEditFloat*>(c)->CopyPositionToFoNode(f);
            BuildContainer(c, f, ctx);
            continue;
        }
        // A line's block opens at its first child.
        if (!block) block = AppendElement<CFoBlockNode>(pParent, ELEM_FO_BLOCK);
        if (IsPlainCharacter(c)) {
            if (type & NodeBits::LineBreak) {
                // The break's own font is written only when no text is waiting: an inline without
                // text then carries it. ReadFoInline makes no character from that inline but
                // copies its font to the break. After a run, the break takes the font of that run
                // when read back.
                if (runFirst)
                    closeRun();
                else
                    c->CopyFormatToFoNode(AppendElement<CFoInlineNode>(block, ELEM_FO_INLINE));
                if (CEditCR* cr = dynamic_cast<CEditCR*>(c)) cr->CopyLineFormatToFoNode(block);
                // The next child that is not a frame opens a new block, so two breaks in a row
                // give two blocks, the second an empty line.
                block = nullptr;
            } else if (runFirst && runFirst->HasSameFormat(c)) {
                runText += c->GetText();
            } else {
                closeRun();
                runFirst = c;
                runText = c->GetText();
            }
            continue;
        }
        // Waiting text is written first, so that it stays in front of the object that follows it.
        closeRun();
        if (type & NodeBits::Formula) {
            CQMXMLNode* fo =
                AppendElement<CFoInstreamForeignObjectNode>(block, ELEM_FO_INSTREAM_FOREIGN_OBJECT);
            CMathElemNode* math = AppendElement<CMathElemNode>(fo, ELEM_MATH);
            if (c->m_ShadingAttr.m_afterKind != 0) {
                math->m_shadingBorder.m_afterKind = c->m_ShadingAttr.m_afterKind;
                math->m_shadingBorder.m_afterWidth = c->m_ShadingAttr.m_afterWidth;
            }
            BuildMathRowElements(c, 0, math);
            continue;
        }
        switch (type) {
        case NodeCode::EditTable: {
            // The container gets no template kind, which is what makes ReadFoInline look through
            // it and find the table inside.
            CQMXMLNode* box = AppendElement<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
            CQMXMLNode* tac = AppendElement<CFoTableAndCaptionNode>(box, ELEM_FO_TABLE_AND_CAPTION);
            if (!m_Storage.BuildTableElements(static_cast<CEditTable*>(c), tac, &ctx)) throw CReadAbort();
            break;
        }
        case NodeCode::EditRuby: {
            CQMXMLNode* box = AppendElement<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
            if (!m_Storage.BuildRubyElements(static_cast<CEditRuby*>(c), box, &ctx)) throw CReadAbort();
            break;
        }
        case NodeCode::EditKasen:
        case NodeCode::EditCyukai: {
            CQMXMLNode* box = AppendElement<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
            // The kind is the only thing that tells these two apart in the text, and ReadFoInline
            // picks the node to create by it.
            box->m_nTemplateKind = type == NodeCode::EditKasen ? TEMPLATE_KASEN : TEMPLATE_CYUKAI;
            BuildContainer(c, box, ctx);
            break;
        }
        case NodeCode::EditKan: {
            CQMXMLNode* box = AppendElement<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
            if (!m_Storage.BuildKanbunElements(static_cast<CEditKan*>(c), box, &ctx)) throw CReadAbort();
            break;
        }
        case NodeCode::EditGraphic: {
            CFoExternalGraphicNode* g =
                AppendElement<CFoExternalGraphicNode>(block, ELEM_FO_EXTERNAL_GRAPHIC);
            g->m_size.m_first = c->m_Layout.nWidth;
            g->m_size.m_second = c->m_Layout.nHeight;
            break;
        }
        default:
            break;
        }
    }
    // A container need not end in a break, and without this call the text after its last one would
    // be lost.
    closeRun();
}

BOOL CNessikDoc::WriteFormulaText(CQMXMLNode* pBlockContainer, CStringW* pText) {
    // The elements go into the template's DOM, the DOM is saved to a temporary file, and the bytes
    // read back become *pText. That assignment is the last step, so a failure leaves the caller's
    // text as it was.
    if (!pBlockContainer || !pText) return FALSE;
    m_strLastError.Empty();
    std::string path;
    const BOOL ok = TrapFailures([&] {
        IXMLDOMDocument2Ptr dom = CreateXmlDocument();
        if (!dom) throw CReadAbort();
        if (!dom->loadXML(ShowInlineAnswers ? kTemplate : kTemplateAnswersHidden)) {
            m_strLastError = ParseErrorText(dom->parseError());
            throw CReadAbort();
        }
        dom->setProperty(u"SelectionLanguage", u"XPath");
        dom->setProperty(u"SelectionNamespaces", kNamespaces);
        IXMLDOMElementPtr box = dom->selectSingleNode(u"//fo:block-container");
        if (!box) throw CReadAbort();
        CWriteContext ctx;
        ctx.Reset();
        if (!WriteFormulaFoContainer(pBlockContainer, box, CStringW(), &ctx)) throw CReadAbort();

        // The text is what the XML library saves, through a private temporary file.
        std::string name = TempFolder() + "QMHXXXXXX";
        // mkstemp needs the six X at the end of the name. It replaces them in place and creates
        // the file in the same step, so no other program can take the name in between.
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            m_strLastError = "no temporary file for the formula can be made in " + CString(TempFolder());
            throw CReadAbort();
        }
        ::close(fd);
        // Set only once the file exists, so the removal after the lambda runs for a file made here
        // and also when a later step throws.
        path = name;
        dom->save(PathToWide(path.c_str()).c_str());
        CFile file(path.c_str(), CFile::modeRead);
        const ULONGLONG length = file.GetLength();
        // The four extra zero bytes only pad the buffer. The read and the conversion both use
        // length, so they never reach the text.
        std::string bytes((size_t)length + 4, '\0');
        if (length && file.Read(bytes.data(), (UINT)length) != (UINT)length) throw CReadAbort();
        file.Close();
        // The first call only measures, the second fills. A file of length 0 gives n = 0 and so an
        // empty text.
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), (int)length, nullptr, 0);
        std::u16string wide((size_t)(n > 0 ? n : 0), u'\0');
        if (n > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), (int)length, wide.data(), n);
        *pText = CStringW(wide.c_str());
    });
    if (!path.empty()) std::remove(path.c_str());
    return ok ? TRUE : FALSE;
}
