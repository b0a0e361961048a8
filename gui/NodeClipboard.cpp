#include "gui/NodeClipboard.h"

#include "model/core/XmlChars.h"
#include "model/draw/Caret.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditNode.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/afx/List.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinUser.h"

#include <cstddef>
#include <cstring>
#include <set>

const char kNodeListFormatName[] = "QM_CF_LIST_CHAR";
const char kNodeListMimeType[] = "application/x-qm-QM_CF_LIST_CHAR";

namespace {

// Runs one archive pass over the list; FALSE when the class library or anything else threw.
BOOL SerializeList(CObList& list, CFile* pFile, UINT nMode) {
    try {
        CArchive ar(pFile, nMode, 4096);
        list.Serialize(ar);
        ar.Close();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

} // namespace

UINT GetNodeListFormat() {
    static const UINT format = RegisterClipboardFormatA(kNodeListFormatName);
    return format;
}

BOOL StoreNodeList(const std::vector<CEditNode*>& nodes, std::vector<BYTE>* pBytes) {
    if (!pBytes) return FALSE;
    pBytes->clear();
    CObList list;
    for (CEditNode* n : nodes) list.AddTail(n);
    CMemFile file(4096);
    if (!SerializeList(list, &file, CArchive::store)) return FALSE;
    const ULONGLONG length = file.GetLength();
    pBytes->resize((size_t)length);
    file.SeekToBegin();
    if (length && file.Read(pBytes->data(), (UINT)length) != (UINT)length) {
        pBytes->clear();
        return FALSE;
    }
    return TRUE;
}

namespace {

// Frees what a list load made: each node once, and only nodes no other node owns. Which ones
// those are is settled before the first goes, since a later element may be a child of it.
void FreeLoaded(const CObList& list) {
    std::set<CObject*> seen;
    std::vector<CQMXMLNode*> roots;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CObject* ob = list.GetNext(pos);
        if (!ob || !seen.insert(ob).second) continue;
        CQMXMLNode* node = dynamic_cast<CQMXMLNode*>(ob);
        if (node && !node->GetParent()) roots.push_back(node);
    }
    for (CQMXMLNode* node : roots) delete node;
}

// The tree keeps no character that XML 1.0 cannot hold: a list from another program or an
// older one may carry some. False when the node itself held nothing else and is to go.
bool KeepOnlyXmlChars(CEditNode* pNode) {
    for (int i = pNode->GetChildCount() - 1; i >= 0; --i) {
        CEditNode* c = pNode->GetEditChild(i);
        if (c && !KeepOnlyXmlChars(c)) {
            c->Detach();
            delete c;
        }
    }
    const CStringW& text = pNode->GetText();
    const CStringW kept = KeepXmlChars(text);
    if (kept.GetLength() == text.GetLength()) return true;
    if (kept.IsEmpty() && pNode->GetChildCount() == 0 && dynamic_cast<CEditChar*>(pNode)) return false;
    pNode->SetText(kept);
    return true;
}

} // namespace

namespace {

// Reads the list as the node archive stores it, trusting nothing from outside: a count the bytes
// cannot hold is refused before anything is made, every element must name a sheet node's class
// before an object of it is made, and a list must end where its bytes end.
BOOL ReadNodeList(CObList& list, CMemFile& file, ULONGLONG length) {
    try {
        CArchive ar(&file, CArchive::load, 4096);
        const DWORD count = ar.ReadCount();
        // An element takes two bytes at the least (a null tag).
        if (count > length / 2) return FALSE;
        for (DWORD i = 0; i < count; ++i) list.AddTail(ar.ReadObject(RUNTIME_CLASS(CEditNode)));
        ar.Close();
        return file.GetPosition() == length;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

} // namespace

NodeListLoad LoadNodeList(const std::vector<BYTE>& bytes, std::vector<CEditNode*>* pNodes) {
    if (!pNodes) return NODE_LIST_DAMAGED;
    pNodes->clear();
    if (bytes.empty()) return NODE_LIST_DAMAGED;
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.data(), (UINT)copy.size());
    CObList list;
    if (!ReadNodeList(list, file, copy.size())) {
        FreeLoaded(list);
        return NODE_LIST_DAMAGED;
    }
    std::set<CObject*> seen;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CObject* ob = list.GetNext(pos);
        CEditNode* node = dynamic_cast<CEditNode*>(ob);
        if (!node || node->GetParent() || !seen.insert(ob).second) {
            FreeLoaded(list);
            pNodes->clear();
            return NODE_LIST_DAMAGED;
        }
        pNodes->push_back(node);
    }
    for (size_t i = pNodes->size(); i-- > 0;) {
        if (KeepOnlyXmlChars((*pNodes)[i])) continue;
        delete (*pNodes)[i];
        pNodes->erase(pNodes->begin() + (std::ptrdiff_t)i);
    }
    return pNodes->empty() ? NODE_LIST_EMPTY : NODE_LIST_LOADED;
}

std::vector<CEditNode*> SelectedSiblings(CEditCaret& caret) {
    std::vector<CEditNode*> nodes;
    int first, last;
    if (!caret.m_pNode || !caret.m_pNode->GetSelectionRange(&caret, &first, &last)) return nodes;
    CEditNode* parent = caret.m_pNode->GetEditParent();
    for (int i = first; parent && i <= last && i < parent->GetChildCount(); ++i)
        nodes.push_back(parent->GetEditChild(i));
    return nodes;
}

CStringW ClipboardText(UINT format, const std::vector<BYTE>& data) {
    if (format == CF_TEXT) {
        std::string s(data.begin(), data.end());
        return CStringW(s.substr(0, s.find('\0')).c_str());
    }
    std::u16string s;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const char16_t c = (char16_t)(data[i] | (data[i + 1] << 8));
        if (!c) break;
        s += c;
    }
    return CStringW(s.c_str());
}
