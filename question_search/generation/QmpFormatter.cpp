// The regrouping works on copies: the new flow is filled completely beside the old one, and only
// a complete new flow replaces it, so a failure at any point leaves the sheet's order whole.
#include "question_search/generation/QmpFormatter.h"

#include <cstdio>
#include <map>
#include <set>

namespace {

// Edits the stylesheet of a print file in memory. Load parses the file and prepares the part
// boxes, ApplySettings keeps the page settings, writes them as attributes and then regroups the
// flow, ApplyPartRecords changes single part boxes, and Save writes the document and lets go of
// it. These steps share m_pDocument, so Load has to come first and nothing can follow Save without
// a new Load. The attribute writers swallow DOM exceptions, so the result of ApplySettings tells
// how the regrouping went, not whether the attributes were written.
_xmlNode* Key(const IXMLDOMNodePtr& node) {
    return node.Object().Raw();
}

// Groups of each answer-sheet pattern: the parts that get pages of their own; -1 for none.
int GroupsOf(int nSequence) {
    // Indexed by the pattern: 0 splits off no kind, 1 gives all four kinds their own pages, 2
    // splits off dai and ran, 3 splits off dai alone. The count refers to the first kinds in
    // kPartDai order.
    static const int kGroups[] = {0, 4, 2, 1};
    return nSequence >= 0 && nSequence <= 3 ? kGroups[nSequence] : -1;
}

} // namespace

int QmpFormatter::LoadDocument(const char* pszPath) {
    // A failed load leaves the member null, which Save and ApplyPartRecords later answer with -1.
    m_pDocument = qmp::LoadDocument(pszPath);
    if (!m_pDocument) return -1;
    return PrepareContainers();
}

int QmpFormatter::PrepareContainers() {
    try {
        // One empty element serves as the pattern and is cloned per box, because a node can have
        // just one parent. The spacing writers address fo:initial-property-set elements, so this
        // has to run before they do.
        IXMLDOMNodePtr set = m_pDocument->createNode(NODE_ELEMENT, u"fo:initial-property-set", qmp::kFoUri);
        IXMLDOMNodeListPtr boxes =
            m_pDocument->selectNodes(u"//xsl:template[starts-with(@match,'/print/dmon')]/fo:block-container");
        for (LONG i = 0; i < boxes->length(); ++i) {
            IXMLDOMNodePtr box = boxes->item(i);
            // A box that already has the element is left as it is, so preparing a file a second
            // time adds nothing.
            if (box->selectSingleNode(u"fo:initial-property-set")) continue;
            // In a box without children firstChild() is null, and insertBefore then appends.
            box->insertBefore(set->cloneNode(VARIANT_FALSE), box->firstChild());
        }
        return 1;
    } catch (...) {
        return -1;
    }
}

int QmpFormatter::ApplyPageSettings() {
    WritePaperSize();
    WriteColumnCount();
    WriteMargins();
    WriteLineSpacing();
    WriteLetterSpacing();
    // The regrouping alone decides the result; attributes written above stay in the document even
    // when it gives -1.
    return ApplyStoredFieldSequence();
}

void QmpFormatter::WritePaperSize() {
    int h = 0, w = 0;
    PaperSize(m_Settings[kSetPaper], &h, &w);
    // Any value but 1 keeps portrait. A4 turns from 297 high and 210 wide into 210 high and 297
    // wide.
    if (m_Settings[kSetOrientation] == 1) std::swap(h, w);
    SetAttributeEverywhere(u"page-height", qmp::Decimal(h) + u"mm");
    SetAttributeEverywhere(u"page-width", qmp::Decimal(w) + u"mm");
}

void QmpFormatter::WriteColumnCount() {
    // The setting is the column count minus 1: 0 gives "1", 1 gives "2", and a stray 5 is clamped
    // to 1 and also gives "2".
    SetAttributeEverywhere(u"column-count", qmp::Decimal(qmp::Clamp(m_Settings[kSetColumns], 0, 1) + 1));
}

void QmpFormatter::WriteMargins() {
    static const std::pair<const char16_t*, int> kMargins[] = {{u"margin-top", kSetMarginTop},
                                                               {u"margin-bottom", kSetMarginBottom},
                                                               {u"margin-left", kSetMarginLeft},
                                                               {u"margin-right", kSetMarginRight}};
    // A margin outside 0 to 100 is pulled to the nearer end, so 120 is written as "100mm".
    for (const auto& m : kMargins)
        SetAttributeOnElements(u"fo:simple-page-master", m.first,
                               qmp::Decimal(qmp::Clamp(m_Settings[m.second], 0, 100)) + u"mm");
}

void QmpFormatter::WriteLineSpacing() {
    // Half points: "%.1fpt" of n / 2 is exact, whatever the locale.
    const int n = qmp::Clamp(m_Settings[kSetLineSpacing], 0, 10);
    // 5 half points give "2.5pt" and 4 give "2.0pt". The clamp keeps n from going negative, so n /
    // 2 and n % 2 split it cleanly.
    SetAttributeOnElements(u"fo:initial-property-set", u"line-height.optimum",
                           qmp::Decimal(n / 2) + (n % 2 ? u".5pt" : u".0pt"));
}

void QmpFormatter::WriteLetterSpacing() {
    SetAttributeOnElements(u"fo:initial-property-set", u"letter-spacing.optimum",
                           qmp::Decimal(qmp::Clamp(m_Settings[kSetLetterSpacing], 0, 10)) + u"pt");
}

int QmpFormatter::ApplyFieldSequence(int nSequence) {
    // Every negative value takes this way out, not just -1, and counts as success.
    if (nSequence < 0) return 1;
    const int groups = GroupsOf(nSequence);
    if (groups < 0) return -1;
    try {
        IXMLDOMNodePtr flow = m_pDocument->selectSingleNode(u"//fo:flow");
        if (!flow) return -1;
        IXMLDOMNodePtr parent = flow->parentNode();
        if (!parent) return -1;
        // The shallow clone keeps the flow's own attributes, so they survive the exchange below.
        IXMLDOMNodePtr newFlow = flow->cloneNode(VARIANT_FALSE);
        if (RegroupFlow(flow, newFlow, groups) != 1) return -1;
        // Up to here the document is unchanged; this is the single step that puts the new order in
        // place.
        parent->replaceChild(newFlow, flow);
    } catch (...) {
        return -1;
    }
    // Pattern 0 passes an empty text, which removes the attribute instead of writing "0". It is
    // written after the exchange, so it does not name a pattern that failed.
    SetAttributeOnElements(u"print", u"field-sequence", nSequence ? qmp::Decimal(nSequence) : u"");
    return 1;
}

int QmpFormatter::ApplyStoredFieldSequence() {
    return ApplyFieldSequence(m_Settings[kSetFieldSequence]);
}

int QmpFormatter::RegroupFlow(const IXMLDOMNodePtr& oldFlow, const IXMLDOMNodePtr& newFlow, int nGroups) {
    try {
        IXMLDOMNodeListPtr lists[kPartKinds];
        IXMLDOMNodeListPtr boxes;
        // Just the entries in these lists reach the new flow. Other children of the old flow, such
        // as page breaks from an earlier regrouping, are left behind, so breaks do not pile up.
        if (SelectPartEntries(oldFlow, lists) != 1 || SelectTextBoxEntries(oldFlow, &boxes) != 1) return -1;

        // A text box goes back in front of the entry that followed it; text boxes in a row
        // all go in front of the entry after the last of them.
        std::set<_xmlNode*> isBox;
        // Nodes are recognised by their underlying pointer, not by the wrapper that item() hands
        // out.
        for (LONG i = 0; i < boxes->length(); ++i) isBox.insert(Key(boxes->item(i)));
        std::vector<std::u16string> neighbours;
        for (LONG i = 0; i < boxes->length(); ++i) {
            IXMLDOMNodePtr next = boxes->item(i)->nextSibling();
            while (next && isBox.count(Key(next))) next = next->nextSibling();
            std::u16string select;
            // A neighbour without a select, or no neighbour at all, leaves the text empty, which
            // the last loop reads as "append at the end".
            if (next) ReadAttributeText(&select, next, u"select");
            neighbours.push_back(select);
        }

        // Each entry is copied once; an entry met again (a select that names two kinds) moves
        // its copy, as a move of the entry itself would.
        std::map<_xmlNode*, IXMLDOMNodePtr> copies;
        // A null `before` appends to the new flow. The map holds a null pointer for an entry until
        // its first copy is made.
        auto place = [&](const IXMLDOMNodePtr& entry, const IXMLDOMNodePtr& before) {
            IXMLDOMNodePtr& copy = copies[Key(entry)];
            // A node cannot be inserted in front of itself, so a copy that is its own target stays
            // where it is.
            if (copy && before && copy == before) return;
            if (!copy)
                copy = entry->cloneNode(VARIANT_TRUE);
            else if (IXMLDOMNodePtr parent = copy->parentNode())
                parent->removeChild(copy);
            // The search for `before` goes through all depths, so the insertion uses that node's
            // own parent, not the new flow.
            if (before)
                before->parentNode()->insertBefore(copy, before);
            else
                newFlow->appendChild(copy);
        };

        int nBreak = 11;
        for (int g = 0; g < nGroups && g < kPartKinds; ++g) {
            for (LONG i = 0; i < lists[g]->length(); ++i) place(lists[g]->item(i), nullptr);
            // No break follows the last kind. Pattern 1 gets kaipage0011 to kaipage0013; pattern 2
            // gets 0011 and 0012, the second parting ran from the mixed rest.
            if (g < kPartKinds - 1) AppendPageBreak(newFlow, nBreak++);
        }
        if (nGroups < kPartKinds) {
            // Lists of different lengths lose nothing: the longest decides.
            LONG n = 0;
            for (int k = nGroups; k < kPartKinds; ++k) n = std::max(n, lists[k]->length());
            // Entries are paired by their place in the lists. Pattern 3 gives the first ran, kai
            // and setsu, then the second of each, and so on.
            for (LONG j = 0; j < n; ++j)
                for (int k = nGroups; k < kPartKinds; ++k)
                    if (j < lists[k]->length()) place(lists[k]->item(j), nullptr);
        }

        // Text boxes come last because their neighbours must already stand in the new flow. Boxes
        // A and B in front of S go in as A S, then A B S, so their order holds.
        for (LONG i = 0; i < boxes->length(); ++i) {
            IXMLDOMNodePtr before;
            if (!neighbours[i].empty()) {
                // Selected anew for each box, since the previous one changed the flow. The first
                // equal select wins; with none the box goes to the end.
                IXMLDOMNodeListPtr entries = newFlow->selectNodes(u".//xsl:apply-templates");
                for (LONG e = 0; e < entries->length() && !before; ++e) {
                    std::u16string select;
                    ReadAttributeText(&select, entries->item(e), u"select");
                    if (select == neighbours[i]) before = entries->item(e);
                }
            }
            place(boxes->item(i), before);
        }
        return 1;
    } catch (...) {
        return -1;
    }
}

int QmpFormatter::SelectPartEntries(const IXMLDOMNodePtr& flow, IXMLDOMNodeListPtr lists[kPartKinds]) {
    try {
        // contains() finds the name anywhere in the select, so "/print/dmon[2]/smon[1]/dai" lands
        // in list 0, and a select naming two kinds lands in two lists.
        for (int k = 0; k < kPartKinds; ++k)
            lists[k] = flow->selectNodes(
                (u".//xsl:apply-templates[contains(@select,'/" + std::u16string(PartName(k)) + u"')]")
                    .c_str());
        return 1;
    } catch (...) {
        return -1;
    }
}

int QmpFormatter::SelectTextBoxEntries(const IXMLDOMNodePtr& flow, IXMLDOMNodeListPtr* pList) {
    try {
        *pList = flow->selectNodes(u".//xsl:apply-templates[contains(@select,'/gai')]");
        return 1;
    } catch (...) {
        return -1;
    }
}

void QmpFormatter::AppendPageBreak(const IXMLDOMNodePtr& flow, int nNumber) {
    char id[32];
    // Number 11 becomes "kaipage0011". Even the longest int fits the buffer.
    std::snprintf(id, sizeof id, "kaipage%04d", nNumber);
    IXMLDOMElementPtr brk = m_pDocument->createNode(NODE_ELEMENT, u"fo:block-container", qmp::kFoUri);
    brk->setAttribute(u"id", qmp::Ascii(id).c_str());
    brk->setAttribute(u"break-after", u"page");
    flow->appendChild(brk);
}

void QmpFormatter::SetAttributeEverywhere(const char16_t* pszName, const std::u16string& value) {
    try {
        // Changes attributes that exist, on whatever element carries them; an element without the
        // attribute does not gain it.
        IXMLDOMNodeListPtr attrs = m_pDocument->selectNodes((u"//@" + std::u16string(pszName)).c_str());
        for (LONG i = 0; i < attrs->length(); ++i) attrs->item(i)->put_nodeValue(value.c_str());
    } catch (...) {
    }
}

void QmpFormatter::SetAttributeOnElements(const char16_t* pszElement, const char16_t* pszName,
                                          const std::u16string& value) {
    try {
        // Unlike SetAttributeEverywhere this also creates a missing attribute. The name goes
        // straight into the XPath, so it needs a prefix bound at load, or none.
        IXMLDOMNodeListPtr elements = m_pDocument->selectNodes((u"//" + std::u16string(pszElement)).c_str());
        for (LONG i = 0; i < elements->length(); ++i) {
            IXMLDOMElementPtr e = elements->item(i);
            if (!e) continue;
            if (value.empty())
                e->removeAttribute(pszName);
            else
                e->setAttribute(pszName, value.c_str());
        }
    } catch (...) {
    }
}

// The text passed in doubles as the fallback: it stays as it was when the attribute is missing or
// the DOM throws, so callers hand in an empty string.
void QmpFormatter::ReadAttributeText(std::u16string* pText, const IXMLDOMNodePtr& node,
                                     const char16_t* pszName) {
    try {
        *pText = qmp::AttributeOf(node, pszName, *pText);
    } catch (...) {
    }
}

int QmpFormatter::Load(const char* pszPath) {
    m_bLoaded = true;
    return LoadDocument(pszPath);
}

int QmpFormatter::Save(const char* pszPath) {
    int result = -1;
    try {
        const std::u16string path = PathToWide(pszPath);
        if (m_pDocument && !path.empty()) {
            m_pDocument->save(path.c_str());
            result = 1;
        }
    } catch (...) {
        result = -1;
    }
    // Dropped after a failed save too, so a second try needs a new Load and the changes made
    // again.
    m_pDocument = nullptr;
    m_bLoaded = false;
    return result;
}

int QmpFormatter::ApplySettings(const QmpPageSettings& settings) {
    // The values are kept as given; clamping happens in the writers, so GetSettings can return a
    // number that differs from what was written.
    m_Settings = settings;
    return ApplyPageSettings();
}

int QmpFormatter::ApplyPartRecords(const QmpPartRecord* pRecords, int nCount) {
    if (!m_pDocument) return -1;
    int result = 1;
    try {
        const qmp::TemplateIndex templates = qmp::IndexTemplates(m_pDocument);
        for (int i = 0; i < nCount; ++i) {
            const QmpPartRecord& r = pRecords[i];
            const std::u16string path = PartPath(r);
            IXMLDOMElementPtr box = path.empty() ? nullptr : qmp::FindPartBox(templates, path);
            if (!box) {
                // A record without a box does not stop the others: with the second of three
                // missing, the first and third are still written and the result is -1.
                result = -1;
                continue;
            }
            // A width of 45 writes "45mm", 0 removes the attribute, and a negative one meets
            // neither branch. Visibility below works alike, with removal meaning shown.
            if (r.nWidth > 0)
                box->setAttribute(u"width", (qmp::Decimal(r.nWidth) + u"mm").c_str());
            else if (r.nWidth == 0)
                box->removeAttribute(u"width");
            if (r.nVisible == 0)
                box->setAttribute(u"visibility", u"collapse");
            else if (r.nVisible > 0)
                box->removeAttribute(u"visibility");
        }
    } catch (...) {
        return -1;
    }
    return result;
}
