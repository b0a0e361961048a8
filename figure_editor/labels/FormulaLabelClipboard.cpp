// The label's clipboard: a selection travels as a node list in the figure editor's node layout,
// under a format name of its own, so that neither a label nor the sheet editor is ever handed
// the other's layout (their archives differ although class names and schema agree). Pasted
// lists come from outside and are trusted in nothing: only the label's node classes are kept,
// counts must fit the bytes, and a damaged list pastes nothing. Text is read within its bytes.
#include "figure_editor/labels/FormulaLabelCtrl.h"

#include "model/edit/EditChar.h"
#include "model/edit/EditNode.h"
#include "model/edit/NodeCodes.h"
#include "model/formula/EditMathChar.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/UiServices.h"

#include <cstring>
#include <set>
#include <string>

const char CFormulaLabelCtrl::kClipboardFormatName[] = "QM_CF_LIST_CHAR_FIGURE";

UINT CFormulaLabelCtrl::GetClipboardFormat() {
    return RegisterClipboardFormatA(kClipboardFormatName);
}

namespace {

// The node classes of the figure editor's model; a list naming any other is refused.
const char* const kLabelClasses[] = {
    "CEditNode",         "CEditContainer",     "CEditBox",          "CEditChar",          "CEditCR",
    "CEditKanChar",      "CEditKanCR",         "CEditCyukai",       "CEditMathContainer", "CEditEditMath",
    "CEditMath",         "CEditMathCyukai",    "CEditMathChar",     "CEditMathCR",        "CEditSigma",
    "CEditIntegral",     "CEditFrac",          "CEditRoot",         "CEditSqrt",          "CEditSub",
    "CEditSuper",        "CEditSubsup",        "CEditPresub",       "CEditPresuper",      "CEditPresubPresup",
    "CEditPresubSub",    "CEditOPresubSub",    "CEditMulti",        "CEditUnder",         "CEditOver",
    "CEditUnderover",    "CEditUnder2",        "CEditOver2",        "CEditUnderover2",    "CEditOUnderover",
    "CEditLongdiv",      "CEditFenced",        "CEditMatrix",       "CEditIntegralSub",   "CEditIntegralSubsup",
    "CEditSigmaSub",     "CEditSigmaSubsup",   "CEditSigmaUnder",   "CEditSigmaUnderover",
};
static_assert(sizeof kLabelClasses / sizeof kLabelClasses[0] == 44, "the label model has 44 node classes");

bool IsLabelClass(const CObject* ob) {
    const char* name = ob ? ob->GetRuntimeClass()->m_lpszClassName : nullptr;
    if (!name) return false;
    for (const char* c : kLabelClasses)
        if (std::strcmp(c, name) == 0) return true;
    return false;
}

bool AllLabelClasses(CQMXMLNode* pNode, int depth = 0) {
    if (!IsLabelClass(pNode) || depth > 256) return false;
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        if (!AllLabelClasses(pNode->GetChildAt(i), depth + 1)) return false;
    return true;
}

// Frees what a list load made, each node once and only the ones no other node owns.
void FreeLoaded(CObList& list) {
    std::set<CObject*> seen;
    std::vector<CQMXMLNode*> roots;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CObject* ob = list.GetNext(pos);
        if (!ob || !seen.insert(ob).second) continue;
        CQMXMLNode* node = dynamic_cast<CQMXMLNode*>(ob);
        if (node && !node->GetParent()) roots.push_back(node);
        else if (!node) delete ob;
    }
    for (CQMXMLNode* node : roots) delete node;
    list.RemoveAll();
}

// Reads the list into `list`: a count the bytes can hold, each element a label node made only
// after its class was checked, distinct and unowned, and the list ending with its bytes. On any
// failure the list is freed and left empty.
bool LoadLabelList(const std::vector<BYTE>& data, CObList& list) {
    if (data.empty()) return false;
    std::vector<BYTE> copy(data);
    CMemFile file(copy.data(), (UINT)copy.size());
    bool ok = false;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        const DWORD count = ar.ReadCount();
        // An element takes two bytes at the least (a null tag).
        if (count <= copy.size() / 2) {
            for (DWORD i = 0; i < count; ++i) list.AddTail(ar.ReadObject(RUNTIME_CLASS(CEditNode)));
            ar.Close();
            ok = file.GetPosition() == copy.size();
        }
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    std::set<CObject*> seen;
    for (POSITION pos = list.GetHeadPosition(); ok && pos;) {
        CObject* ob = list.GetNext(pos);
        CQMXMLNode* node = dynamic_cast<CQMXMLNode*>(ob);
        ok = node && !node->GetParent() && seen.insert(ob).second && AllLabelClasses(node);
    }
    if (!ok) FreeLoaded(list);
    return ok;
}

DWORD TypeOf(const CQMXMLNode* p) {
    return p ? (DWORD)p->GetType() : 0;
}

// A character of the running text becomes a formula character with its text and format.
CEditMathChar* MathCharFrom(CEditNode* pNode) {
    auto* c = new CEditMathChar(pNode->GetText());
    if (auto* ch = dynamic_cast<CEditChar*>(pNode)) c->m_nContentKind = ch->m_nContentKind;
    c->m_Layout.lf = pNode->m_Layout.lf;
    c->m_FontAttr = pNode->m_FontAttr;
    c->m_ColorAttr.Copy(pNode->m_ColorAttr);
    c->m_ShadingAttr = pNode->m_ShadingAttr;
    c->m_ScriptAttr = pNode->m_ScriptAttr;
    c->m_DecorationAttr = pNode->m_DecorationAttr;
    return c;
}

} // namespace

void CFormulaLabelCtrl::Copy() {
    if (!HoldsCaret() || !m_caret.m_pAnchor) return;
    try {
        m_transferList.RemoveAll();
        int first = 0, last = 0;
        if (!m_caret.m_pNode->GetSelectionRange(&m_caret, &first, &last)) return;
        CEditNode* parent = m_caret.m_pNode->GetEditParent();
        for (int i = first; parent && i <= last && i < parent->GetChildCount(); ++i)
            m_transferList.AddTail(parent->GetEditChild(i));
        CMemFile file(4096);
        {
            CArchive ar(&file, CArchive::store, 4096);
            m_transferList.Serialize(ar);
            ar.Close();
        }
        m_transferList.RemoveAll();
        std::vector<BYTE> bytes((size_t)file.GetLength());
        file.SeekToBegin();
        if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
        AfxGetUiServices()->SetClipboard({CClipboardItem{GetClipboardFormat(), std::move(bytes)}});
    } catch (CException* e) {
        e->Delete();
        m_transferList.RemoveAll();
    } catch (...) {
        m_transferList.RemoveAll();
    }
}

void CFormulaLabelCtrl::Cut() {
    if (!HoldsCaret() || !m_caret.m_pAnchor) return;
    Copy();
    try {
        if (m_caret.m_pNode && m_caret.m_pNode->DeleteSelection(&m_caret, nullptr)) EditStep(TRUE);
    } catch (...) {
    }
}

void CFormulaLabelCtrl::Paste() {
    if (!HoldsCaret()) return;
    try {
        CUiServices* ui = AfxGetUiServices();
        std::vector<BYTE> data;
        if (ui->HasClipboardFormat(GetClipboardFormat())) {
            if (ui->GetClipboard(GetClipboardFormat(), data)) PasteNodeList(data);
            return;
        }
        if (ui->HasClipboardFormat(CF_UNICODETEXT)) {
            if (!ui->GetClipboard(CF_UNICODETEXT, data)) return;
            // Up to the first zero within the data, or its end.
            std::u16string text;
            for (size_t i = 0; i + 1 < data.size(); i += 2) {
                const char16_t c = (char16_t)(data[i] | (data[i + 1] << 8));
                if (!c) break;
                text += c;
            }
            PasteText(CStringW((const WCHAR*)text.c_str(), (int)text.size()));
            return;
        }
        if (ui->HasClipboardFormat(CF_TEXT)) {
            if (!ui->GetClipboard(CF_TEXT, data)) return;
            std::string text(data.begin(), data.end());
            text = text.substr(0, text.find('\0'));
            PasteText(CStringW(text.c_str()));
        }
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

void CFormulaLabelCtrl::PasteNodeList(const std::vector<BYTE>& data) {
    m_transferList.RemoveAll();
    if (!LoadLabelList(data, m_transferList)) return;
    if (m_caret.m_pAnchor && m_caret.m_pNode->DeleteSelection(&m_caret, nullptr))
        m_caret.m_pNode->SetSentenceDirty(1);
    m_caret.ClearAnchor();
    CEditNode* caretParent = m_caret.m_pNode ? m_caret.m_pNode->GetEditParent() : nullptr;
    const bool inFormula = (TypeOf(caretParent) & NodeBits::Formula) != 0;
    while (!m_transferList.IsEmpty()) {
        CEditNode* r = static_cast<CEditNode*>(m_transferList.RemoveHead());
        const DWORD type = TypeOf(r);
        if (!inFormula || !m_caret.m_pNode) {
            delete r;
        } else if (type & NodeBits::LineBreak) {
            // A row's line break never enters another row: the row would end inside itself.
            delete r;
        } else if (type & NodeBits::Formula) {
            if (type != NodeCode::EditMath) {
                m_caret.m_pNode->InsertBefore(r);
                continue;
            }
            // A whole formula gives its content without the rows' line breaks.
            std::vector<CQMXMLNode*> children;
            while (r->GetChildCount() > 0) {
                CQMXMLNode* c = r->GetChildAt(0);
                c->Detach();
                children.push_back(c);
            }
            delete r;
            for (CQMXMLNode* c : children) {
                if (TypeOf(c) == NodeCode::EditMathCR)
                    delete c;
                else
                    m_caret.m_pNode->InsertBefore(c);
            }
        } else if (type & 0x01001001u) {
            if (!(type & NodeBits::LineBreak)) m_caret.m_pNode->InsertBefore(MathCharFrom(r));
            delete r;
        } else {
            delete r;
        }
    }
    if (m_caret.m_pNode) m_caret.m_pNode->SetSentenceDirty(1);
    EditStep(TRUE);
}

void CFormulaLabelCtrl::PasteText(const CStringW& text) {
    if (m_caret.m_pAnchor && m_caret.m_pNode->DeleteSelection(&m_caret, nullptr))
        m_caret.m_pNode->SetSentenceDirty(1);
    m_caret.ClearAnchor();
    if (m_caret.m_pNode && m_caret.m_pNode->InsertString(&m_caret, text, nullptr))
        m_caret.m_pNode->SetSentenceDirty(1);
    EditStep(TRUE);
}
