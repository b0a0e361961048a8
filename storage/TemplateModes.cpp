// Which templates of a stylesheet may take a mode of their own without changing what the
// transformation makes, and the giving of those modes.
//
// A template T matching an absolute path P of plain child steps (`/print/dmon[2]/smon[1]/dai`)
// moves with its apply-templates A (select = P) into a mode of its own when
//  - no other template without a mode may match a node that P matches: every node A selects
//    then took T before and takes it after;
//  - no node P matches is reached in the default mode but through A: A is the one
//    apply-templates whose select may meet P, none selects a node above P's (a built-in rule
//    would carry the default mode down to it), a template takes the root, and every other
//    apply-templates without a mode selects such a plain path;
//  - nothing brings in other rules or keeps the current mode (import, include, apply-imports).
// An apply-templates without a mode attribute applies the default mode whatever the current
// one, so what T's own body does is the same in any mode.
//
// The stylesheet's own libxml2 nodes are read directly: a pointer object and a UTF-16 string
// for each of its thousands of XSLT elements would cost as much as the lookups saved.
#include "storage/TemplateModes.h"

#include <libxml/tree.h>

#include <cstdint>
#include <cstring>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char kXslUri[] = "http://www.w3.org/1999/XSL/Transform";
// The modes given here; a stylesheet that already names a mode so is left as it is. Short: the
// processor keeps each in the dictionary its result document shares, and every string freed with
// that document is looked up there.
const char kModePrefix[] = "qm.";
const int kAnyPosition = -1;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Plain ASCII names only: anything else is left to the processor as it stands.
bool IsNameChar(char c, bool first) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') return true;
    return !first && ((c >= '0' && c <= '9') || c == '-' || c == '.');
}

bool IsName(std::string_view s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (!IsNameChar(s[i], i == 0)) return false;
    return true;
}

// One child step of an absolute path: an element name, and its position among the siblings of
// that name when the step has one.
struct CStep {
    std::string name;
    size_t nameHash = 0;
    int position = kAnyPosition;
};

// A mask of the numbered steps fits one word.
const size_t kMaxSteps = 64;

struct CPath {
    std::vector<CStep> steps;
    uint64_t numbered = 0; // bit i: step i has a position
    size_t size() const { return steps.size(); }
};

// `/name[n]/name/...`: an absolute path of child steps, each an unprefixed element name with at
// most a whole number in brackets. The same text is the same nodes as a pattern and as a select.
bool ParsePath(std::string_view text, CPath* pPath) {
    size_t i = 0, end = text.size();
    while (i < end && IsSpace(text[i])) ++i;
    while (end > i && IsSpace(text[end - 1])) --end;
    pPath->steps.clear();
    pPath->steps.reserve(8);
    pPath->numbered = 0;
    if (i == end) return false;
    while (i < end) {
        if (text[i++] != '/' || pPath->size() == kMaxSteps) return false;
        const size_t start = i;
        while (i < end && IsNameChar(text[i], i == start)) ++i;
        if (i == start) return false;
        CStep step;
        step.name.assign(text.substr(start, i - start));
        step.nameHash = std::hash<std::string>()(step.name);
        if (i < end && text[i] == '[') {
            const size_t digits = ++i;
            int value = 0;
            while (i < end && text[i] >= '0' && text[i] <= '9' && i - digits < 9)
                value = value * 10 + (text[i++] - '0');
            if (i == digits || i >= end || text[i] != ']') return false;
            ++i;
            step.position = value;
            pPath->numbered |= uint64_t(1) << pPath->size();
        }
        pPath->steps.push_back(std::move(step));
    }
    return true;
}

size_t Mix(size_t h, size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

size_t NamesHash(const CPath& p, size_t n) {
    size_t h = n;
    for (size_t i = 0; i < n; ++i) h = Mix(h, p.steps[i].nameHash);
    return h;
}

uint64_t NumberedOf(const CPath& p, size_t n) {
    return n >= kMaxSteps ? p.numbered : p.numbered & ((uint64_t(1) << n) - 1);
}

size_t PositionsHash(const CPath& p, uint64_t mask) {
    size_t h = 0;
    for (size_t i = 0; i < p.size() && i < kMaxSteps; ++i)
        if (mask & (uint64_t(1) << i)) h = Mix(h, (size_t)p.steps[i].position);
    return h;
}

// Whether one node could be the end of the first n steps of both (each has at least n): a
// node's ancestor at each depth is one, so steps of different names or positions never meet.
bool Meet(const CPath& a, const CPath& b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const CStep &x = a.steps[i], &y = b.steps[i];
        if (x.name != y.name) return false;
        if (x.position != kAnyPosition && y.position != kAnyPosition && x.position != y.position)
            return false;
    }
    return true;
}

bool SameSteps(const CPath& a, const CPath& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a.steps[i].name != b.steps[i].name || a.steps[i].position != b.steps[i].position) return false;
    return true;
}

// The paths of one kind (patterns or selects), to find those that may end on the node a given
// path ends on in time that does not grow with their number. Two paths meet when they have the
// same names and the same position at every step both number: the paths are grouped by their
// names and the steps they number (a shape), and each shape is hashed by its positions on the
// steps it shares with the question, once per such set of steps. Hashes only narrow the search:
// every path counted has been compared step by step.
class CPathIndex {
public:
    void Add(const CPath* p, size_t tag = 0) {
        std::vector<CShape>& shapes = m_byNames[NamesHash(*p, p->size())];
        CShape* shape = nullptr;
        for (CShape& s : shapes)
            if (s.numbered == p->numbered) shape = &s;
        if (!shape) {
            shapes.emplace_back();
            shape = &shapes.back();
            shape->numbered = p->numbered;
        }
        shape->paths.push_back(CEntry{p, tag});
    }

    // Of the paths of n steps, how many may end on the node the first n steps of p end on: 0, 1,
    // or 2 for two or more; *pTag is the tag of one of them.
    int Meeting(const CPath& p, size_t n, size_t* pTag = nullptr) {
        auto group = m_byNames.find(NamesHash(p, n));
        if (group == m_byNames.end()) return 0;
        const uint64_t numbered = NumberedOf(p, n);
        int count = 0;
        for (CShape& shape : group->second) {
            const uint64_t common = shape.numbered & numbered;
            auto table = shape.byCommon.find(common);
            if (table == shape.byCommon.end()) {
                table = shape.byCommon.emplace(common, CTable()).first;
                for (const CEntry& e : shape.paths)
                    table->second[PositionsHash(*e.path, common)].push_back(e);
            }
            auto found = table->second.find(PositionsHash(p, common));
            if (found == table->second.end()) continue;
            for (const CEntry& e : found->second) {
                if (e.path->size() != n || !Meet(p, *e.path, n)) continue;
                if (pTag) *pTag = e.tag;
                if (++count == 2) return count;
            }
        }
        return count;
    }

private:
    struct CEntry {
        const CPath* path;
        size_t tag;
    };
    using CTable = std::unordered_map<size_t, std::vector<CEntry>>;
    struct CShape {
        uint64_t numbered = 0;
        std::vector<CEntry> paths;
        std::unordered_map<uint64_t, CTable> byCommon;
    };
    std::unordered_map<size_t, std::vector<CShape>> m_byNames;
};

// Calls onChar(i, c, depth) for each character outside quotes, depth counting the brackets and
// parentheses open around it.
template <class F> void ScanOutsideQuotes(std::string_view text, F onChar) {
    int depth = 0;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else {
            onChar(i, c, depth);
            if (c == '[' || c == '(') ++depth;
            if (c == ']' || c == ')') --depth;
        }
    }
}

// The alternatives of a pattern, split at the `|` outside brackets, parentheses and quotes.
std::vector<std::string_view> Alternatives(std::string_view pattern) {
    std::vector<std::string_view> out;
    size_t start = 0;
    ScanOutsideQuotes(pattern, [&](size_t i, char c, int depth) {
        if (c != '|' || depth != 0) return;
        out.push_back(Trimmed(pattern.substr(start, i - start)));
        start = i + 1;
    });
    out.push_back(Trimmed(pattern.substr(start)));
    return out;
}

// What elements of no namespace an alternative that is not a plain path may match, judged by
// its last step: none (the root, attributes, text, comments, instructions, prefixed names), only
// those of one name, or any (`*`, `node()`, `id()`, `key()` and whatever is not understood here).
enum class EReach { None, Named, Any };

EReach ReachOf(std::string_view alternative, std::string* pName) {
    if (alternative == "/") return EReach::None;
    size_t last = std::string_view::npos, firstBracket = std::string_view::npos;
    ScanOutsideQuotes(alternative, [&](size_t i, char c, int depth) {
        if (depth != 0) return;
        if (c == '[' && firstBracket == std::string_view::npos) firstBracket = i;
        if (c == '/') {
            last = i;
            firstBracket = std::string_view::npos;
        }
    });
    const size_t from = last == std::string_view::npos ? 0 : last + 1;
    const size_t to = firstBracket == std::string_view::npos ? alternative.size() : firstBracket;
    std::string test;
    for (size_t i = from; i < to; ++i)
        if (!IsSpace(alternative[i])) test += alternative[i];
    if (test.empty()) return EReach::Any;
    if (test[0] == '@' || test.rfind("attribute::", 0) == 0) return EReach::None;
    if (test == "text()" || test == "comment()" || test.rfind("processing-instruction(", 0) == 0)
        return EReach::None;
    if (test.rfind("child::", 0) == 0) test.erase(0, 7);
    if (test.find("::") != std::string::npos || test.find('(') != std::string::npos) return EReach::Any;
    const size_t colon = test.find(':');
    if (colon != std::string::npos) return IsName(test.substr(0, colon)) ? EReach::None : EReach::Any;
    if (!IsName(test)) return EReach::Any;
    *pName = test;
    return EReach::Named;
}

// An attribute of no namespace, as its text (in the tree, or in *pScratch); false when the
// element has none.
bool AttributeText(xmlNodePtr n, const char* name, std::string_view* pText, std::string* pScratch) {
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (a->ns || std::strcmp((const char*)a->name, name) != 0) continue;
        // A value is one text node, unless entity references split it.
        if (a->children && !a->children->next && a->children->type == XML_TEXT_NODE) {
            *pText = a->children->content ? (const char*)a->children->content : "";
        } else {
            xmlChar* v = xmlNodeGetContent((xmlNodePtr)a);
            *pScratch = v ? (const char*)v : "";
            xmlFree(v);
            *pText = *pScratch;
        }
        return true;
    }
    return false;
}

bool IsXslElement(xmlNodePtr n, const char* name) {
    return n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
           std::strcmp((const char*)n->ns->href, kXslUri) == 0 &&
           (!name || std::strcmp((const char*)n->name, name) == 0);
}

struct CTemplate {
    xmlNodePtr element;
    size_t path; // in the patterns' paths
};

struct CApply {
    xmlNodePtr element;
    CPath path;
};

// What the stylesheet's rules are, or nothing (false) where it cannot be judged here.
struct CRules {
    std::vector<CTemplate> candidates; // default mode, a plain path as the whole pattern
    std::vector<CPath> patternPaths;   // every plain-path alternative of the default mode
    std::unordered_set<std::string> namesReached;
    bool anyReached = false;
    bool rootTaken = false;
    std::vector<CApply> applies; // every apply-templates of the default mode
};

// Whether the element has a mode, and whether that mode keeps the stylesheet from being judged.
bool ReadMode(xmlNodePtr e, bool* pHasMode) {
    std::string_view mode;
    std::string scratch;
    *pHasMode = AttributeText(e, "mode", &mode, &scratch);
    return !*pHasMode || Trimmed(mode).rfind(kModePrefix, 0) != 0;
}

bool ReadTemplate(xmlNodePtr e, CRules* pRules) {
    bool hasMode = false;
    if (!ReadMode(e, &hasMode)) return false;
    std::string_view match;
    std::string scratch;
    if (hasMode || !AttributeText(e, "match", &match, &scratch)) return true;
    const std::vector<std::string_view> alternatives = Alternatives(match);
    for (std::string_view a : alternatives) {
        CPath path;
        std::string name;
        if (a == "/") pRules->rootTaken = true;
        if (ParsePath(a, &path)) {
            if (alternatives.size() == 1)
                pRules->candidates.push_back(CTemplate{e, pRules->patternPaths.size()});
            pRules->patternPaths.push_back(std::move(path));
            continue;
        }
        switch (ReachOf(a, &name)) {
        case EReach::None:
            break;
        case EReach::Named:
            pRules->namesReached.insert(name);
            break;
        case EReach::Any:
            pRules->anyReached = true;
            break;
        }
    }
    return true;
}

bool ReadApply(xmlNodePtr e, CRules* pRules) {
    bool hasMode = false;
    if (!ReadMode(e, &hasMode)) return false;
    if (hasMode) return true;
    std::string_view select;
    std::string scratch;
    CPath path;
    if (!AttributeText(e, "select", &select, &scratch) || !ParsePath(select, &path)) return false;
    pRules->applies.push_back(CApply{e, std::move(path)});
    return true;
}

// Whether an element is in the XSLT namespace. Elements share a few declarations, so the
// last one of each kind is remembered by its address (which keeps its name while nothing
// changes the tree).
class CXslTest {
public:
    bool Holds(xmlNodePtr n) {
        if (n->type != XML_ELEMENT_NODE || !n->ns) return false;
        if (n->ns == m_xsl) return true;
        if (n->ns == m_other) return false;
        const bool xsl = n->ns->href && std::strcmp((const char*)n->ns->href, kXslUri) == 0;
        (xsl ? m_xsl : m_other) = n->ns;
        return xsl;
    }

private:
    const xmlNs* m_xsl = nullptr;
    const xmlNs* m_other = nullptr;
};

// Every XSLT element below the stylesheet, in document order.
bool ReadRules(xmlNodePtr top, CRules* pRules) {
    CXslTest xsl;
    for (xmlNodePtr n = top->children; n;) {
        // What an entity reference holds is not walked here (a load expands them).
        if (n->type == XML_ENTITY_REF_NODE) return false;
        if (xsl.Holds(n)) {
            const char* name = (const char*)n->name;
            if (std::strcmp(name, "template") == 0) {
                if (n->parent != top || !ReadTemplate(n, pRules)) return false;
            } else if (std::strcmp(name, "apply-templates") == 0) {
                if (!ReadApply(n, pRules)) return false;
            } else if (std::strcmp(name, "apply-imports") == 0 || std::strcmp(name, "import") == 0 ||
                       std::strcmp(name, "include") == 0) {
                return false;
            }
        }
        if (n->children && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        while (n && n != top && !n->next) n = n->parent;
        n = n && n != top ? n->next : nullptr;
    }
    return pRules->rootTaken && !pRules->anyReached;
}

bool SetMode(xmlNodePtr e, const std::string& mode) {
    return xmlSetProp(e, BAD_CAST "mode", BAD_CAST mode.c_str()) != nullptr;
}

// Both get the mode, or neither.
bool GiveMode(xmlNodePtr pTemplate, xmlNodePtr pApply, int number) {
    const std::string mode = kModePrefix + std::to_string(number);
    if (!SetMode(pTemplate, mode)) return false;
    if (SetMode(pApply, mode)) return true;
    xmlUnsetProp(pTemplate, BAD_CAST "mode");
    return false;
}

size_t TopLevelTemplates(xmlNodePtr top) {
    size_t count = 0;
    for (xmlNodePtr n = top->children; n; n = n->next)
        if (IsXslElement(n, "template")) ++count;
    return count;
}

} // namespace

int GivePartTemplatesModes(const IXMLDOMNodePtr& pStylesheet, size_t minTemplates) {
    int given = 0;
    try {
        if (!pStylesheet) return 0;
        xmlNodePtr top = pStylesheet->Raw();
        if (!top || !(IsXslElement(top, "stylesheet") || IsXslElement(top, "transform"))) return 0;
        if (TopLevelTemplates(top) < minTemplates) return 0;
        CRules rules;
        if (!ReadRules(top, &rules)) return 0;
        CPathIndex patterns, selects;
        for (const CPath& p : rules.patternPaths) patterns.Add(&p);
        for (size_t i = 0; i < rules.applies.size(); ++i) selects.Add(&rules.applies[i].path, i);
        for (const CTemplate& t : rules.candidates) {
            const CPath& p = rules.patternPaths[t.path];
            const size_t n = p.size();
            size_t apply = 0;
            if (rules.namesReached.count(p.steps.back().name) || patterns.Meeting(p, n) != 1 ||
                selects.Meeting(p, n, &apply) != 1 || !SameSteps(rules.applies[apply].path, p))
                continue;
            bool above = false;
            for (size_t m = 1; m < n && !above; ++m) above = selects.Meeting(p, m) != 0;
            if (above) continue;
            if (!GiveMode(t.element, rules.applies[apply].element, given + 1)) break;
            ++given;
        }
    } catch (...) {
        // Every pair given a mode so far is whole; the rest stay as they were.
    }
    return given;
}
