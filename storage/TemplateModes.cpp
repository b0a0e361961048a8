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
#include "storage/TemplateModes.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char16_t kXslUri[] = u"http://www.w3.org/1999/XSL/Transform";
// A prefix of our own for the search, so the document's selection prefixes do not matter.
const char16_t kXslPrefix[] = u"xmlns:qmxsl='http://www.w3.org/1999/XSL/Transform'";
// The elements that decide which template a node takes.
const char16_t kRuleElements[] =
    u"descendant::qmxsl:*[local-name()='template' or local-name()='apply-templates' or "
    u"local-name()='apply-imports' or local-name()='import' or local-name()='include']";
// The modes given here; a stylesheet that already names a mode so is left as it is.
const char16_t kModePrefix[] = u"qm-part-";
const int kAnyPosition = -1;

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string Trimmed(const std::u16string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Plain ASCII names only: anything else is left to the processor as it stands.
bool IsNameChar(char16_t c, bool first) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_') return true;
    return !first && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.');
}

bool IsName(const std::u16string& s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (!IsNameChar(s[i], i == 0)) return false;
    return true;
}

// One child step of an absolute path: an element name, and its position among the siblings of
// that name when the step has one.
struct CStep {
    std::u16string name;
    int position = kAnyPosition;
};
using CPath = std::vector<CStep>;

// `/name[n]/name/...`: an absolute path of child steps, each an unprefixed element name with at
// most a whole number in brackets. The same text is the same nodes as a pattern and as a select.
bool ParsePath(const std::u16string& text, CPath* pPath) {
    const std::u16string t = Trimmed(text);
    pPath->clear();
    size_t i = 0;
    if (t.empty()) return false;
    while (i < t.size()) {
        if (t[i++] != u'/') return false;
        const size_t start = i;
        while (i < t.size() && IsNameChar(t[i], i == start)) ++i;
        if (i == start) return false;
        CStep step;
        step.name = t.substr(start, i - start);
        if (i < t.size() && t[i] == u'[') {
            const size_t digits = ++i;
            int value = 0;
            while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && i - digits < 9)
                value = value * 10 + (t[i++] - u'0');
            if (i == digits || i >= t.size() || t[i] != u']') return false;
            ++i;
            step.position = value;
        }
        pPath->push_back(std::move(step));
    }
    return true;
}

bool IsNumbered(const CPath& p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i].position == kAnyPosition) return false;
    return true;
}

std::u16string Digits(int value) {
    std::u16string out;
    for (char c : std::to_string(value)) out += (char16_t)c;
    return out;
}

std::u16string KeyOf(const CPath& p, size_t n) {
    std::u16string key;
    for (size_t i = 0; i < n; ++i) {
        key += p[i].name;
        if (p[i].position != kAnyPosition) key += u'[' + Digits(p[i].position) + u']';
        key += u'/';
    }
    return key;
}

// Whether one node could be the end of the first n steps of both (each has at least n): a
// node's ancestor at each depth is one, so steps of different names or positions never meet.
bool Meet(const CPath& a, const CPath& b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i].name != b[i].name) return false;
        if (a[i].position != kAnyPosition && b[i].position != kAnyPosition && a[i].position != b[i].position)
            return false;
    }
    return true;
}

// The paths of one kind (patterns or selects), found by key where every step is numbered, so a
// stylesheet of one template per part is checked in time proportional to its size.
class CPathIndex {
public:
    void Add(const CPath* p) {
        m_all.push_back(p);
        if (IsNumbered(*p, p->size()))
            ++m_numbered[KeyOf(*p, p->size())];
        else
            m_loose.push_back(p);
    }
    // How many of the paths have n steps and may end on the node the first n steps of p end on.
    int Meeting(const CPath& p, size_t n) const {
        int count = 0;
        if (IsNumbered(p, n)) {
            auto it = m_numbered.find(KeyOf(p, n));
            if (it != m_numbered.end()) count = it->second;
            for (const CPath* q : m_loose)
                if (q->size() == n && Meet(p, *q, n)) ++count;
        } else {
            for (const CPath* q : m_all)
                if (q->size() == n && Meet(p, *q, n)) ++count;
        }
        return count;
    }

private:
    std::vector<const CPath*> m_all, m_loose;
    std::unordered_map<std::u16string, int> m_numbered;
};

// The alternatives of a pattern, split at the `|` outside brackets, parentheses and quotes.
std::vector<std::u16string> Alternatives(const std::u16string& pattern) {
    std::vector<std::u16string> out;
    int depth = 0;
    char16_t quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[' || c == u'(') {
            ++depth;
        } else if (c == u']' || c == u')') {
            --depth;
        } else if (c == u'|' && depth == 0) {
            out.push_back(Trimmed(pattern.substr(start, i - start)));
            start = i + 1;
        }
    }
    out.push_back(Trimmed(pattern.substr(start)));
    return out;
}

// What elements of no namespace an alternative that is not a plain path may match, judged by
// its last step: none (the root, attributes, text, comments, instructions, prefixed names), only
// those of one name, or any (`*`, `node()`, `id()`, `key()` and whatever is not understood here).
enum class EReach { None, Named, Any };

EReach ReachOf(const std::u16string& alternative, std::u16string* pName) {
    if (alternative == u"/") return EReach::None;
    int depth = 0;
    char16_t quote = 0;
    size_t last = std::u16string::npos, firstBracket = std::u16string::npos;
    for (size_t i = 0; i < alternative.size(); ++i) {
        const char16_t c = alternative[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[' || c == u'(') {
            if (c == u'[' && depth == 0 && firstBracket == std::u16string::npos) firstBracket = i;
            ++depth;
        } else if (c == u']' || c == u')') {
            --depth;
        } else if (c == u'/' && depth == 0) {
            last = i;
            firstBracket = std::u16string::npos;
        }
    }
    const size_t from = last == std::u16string::npos ? 0 : last + 1;
    const size_t to = firstBracket == std::u16string::npos ? alternative.size() : firstBracket;
    std::u16string test;
    for (size_t i = from; i < to; ++i)
        if (!IsSpace(alternative[i])) test += alternative[i];
    if (test.empty()) return EReach::Any;
    if (test[0] == u'@' || test.rfind(u"attribute::", 0) == 0) return EReach::None;
    if (test == u"text()" || test == u"comment()" || test.rfind(u"processing-instruction(", 0) == 0)
        return EReach::None;
    if (test.rfind(u"child::", 0) == 0) test.erase(0, 7);
    if (test.find(u"::") != std::u16string::npos || test.find(u'(') != std::u16string::npos)
        return EReach::Any;
    const size_t colon = test.find(u':');
    if (colon != std::u16string::npos) return IsName(test.substr(0, colon)) ? EReach::None : EReach::Any;
    if (!IsName(test)) return EReach::Any;
    *pName = test;
    return EReach::Named;
}

// The document's selection prefixes, ours while the search runs.
class CXslPrefixScope {
public:
    explicit CXslPrefixScope(const IXMLDOMDocumentPtr& pDoc)
        : m_doc(pDoc), m_old(pDoc->getProperty(u"SelectionNamespaces")) {
        m_doc->setProperty(u"SelectionNamespaces", kXslPrefix);
    }
    ~CXslPrefixScope() {
        try {
            m_doc->setProperty(u"SelectionNamespaces", m_old.c_str());
        } catch (...) {
        }
    }
    CXslPrefixScope(const CXslPrefixScope&) = delete;
    CXslPrefixScope& operator=(const CXslPrefixScope&) = delete;

private:
    IXMLDOMDocumentPtr m_doc;
    std::u16string m_old;
};

struct CTemplate {
    IXMLDOMElementPtr element;
    CPath path;
};

struct CApply {
    IXMLDOMElementPtr element;
    CPath path;
};

// What the stylesheet's rules are, or nothing (false) where it cannot be judged here.
struct CRules {
    std::vector<CTemplate> candidates; // default mode, a plain path as the whole pattern
    std::vector<CPath> patternPaths;   // every plain-path alternative of the default mode
    std::unordered_set<std::u16string> namesReached;
    bool anyReached = false;
    bool rootTaken = false;
    std::vector<CApply> applies; // every apply-templates of the default mode
};

// The mode attribute as it stands, and whether it keeps the stylesheet from being judged.
bool ReadMode(const IXMLDOMElementPtr& e, bool* pHasMode) {
    std::optional<std::u16string> mode = e->getAttribute(u"mode");
    *pHasMode = mode.has_value();
    return !mode || Trimmed(*mode).rfind(kModePrefix, 0) != 0;
}

bool ReadTemplate(const IXMLDOMElementPtr& e, CRules* pRules) {
    bool hasMode = false;
    if (!ReadMode(e, &hasMode)) return false;
    std::optional<std::u16string> match = e->getAttribute(u"match");
    if (hasMode || !match) return true;
    const std::vector<std::u16string> alternatives = Alternatives(*match);
    for (const std::u16string& a : alternatives) {
        CPath path;
        std::u16string name;
        if (a == u"/") pRules->rootTaken = true;
        if (ParsePath(a, &path)) {
            if (alternatives.size() == 1) pRules->candidates.push_back(CTemplate{e, path});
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

bool ReadApply(const IXMLDOMElementPtr& e, CRules* pRules) {
    bool hasMode = false;
    if (!ReadMode(e, &hasMode)) return false;
    if (hasMode) return true;
    std::optional<std::u16string> select = e->getAttribute(u"select");
    CPath path;
    if (!select || !ParsePath(*select, &path)) return false;
    pRules->applies.push_back(CApply{e, std::move(path)});
    return true;
}

bool ReadRules(const IXMLDOMNodePtr& pStylesheet, CRules* pRules) {
    IXMLDOMNodeListPtr found = pStylesheet->selectNodes(kRuleElements);
    for (LONG i = 0; i < found->length(); ++i) {
        IXMLDOMElementPtr e = found->item(i);
        if (!e) return false;
        const std::u16string name = e->baseName();
        if (name == u"template") {
            if (e->parentNode() != pStylesheet || !ReadTemplate(e, pRules)) return false;
        } else if (name == u"apply-templates") {
            if (!ReadApply(e, pRules)) return false;
        } else {
            return false;
        }
    }
    return pRules->rootTaken && !pRules->anyReached;
}

void GiveMode(const IXMLDOMElementPtr& pTemplate, const IXMLDOMElementPtr& pApply, int number) {
    const std::u16string mode = kModePrefix + Digits(number);
    pTemplate->setAttribute(u"mode", mode.c_str());
    try {
        pApply->setAttribute(u"mode", mode.c_str());
    } catch (...) {
        pTemplate->removeAttribute(u"mode");
        throw;
    }
}

} // namespace

int GivePartTemplatesModes(const IXMLDOMNodePtr& pStylesheet) {
    int given = 0;
    try {
        if (!pStylesheet || pStylesheet->nodeType() != NODE_ELEMENT || pStylesheet->namespaceURI() != kXslUri)
            return 0;
        const std::u16string kind = pStylesheet->baseName();
        if (kind != u"stylesheet" && kind != u"transform") return 0;
        IXMLDOMDocumentPtr doc = pStylesheet->ownerDocument();
        if (!doc) return 0;
        CRules rules;
        {
            CXslPrefixScope scope(doc);
            if (!ReadRules(pStylesheet, &rules)) return 0;
        }
        CPathIndex patterns, selects;
        for (const CPath& p : rules.patternPaths) patterns.Add(&p);
        std::unordered_map<std::u16string, std::vector<size_t>> appliesByKey;
        for (size_t i = 0; i < rules.applies.size(); ++i) {
            const CPath& p = rules.applies[i].path;
            selects.Add(&p);
            appliesByKey[KeyOf(p, p.size())].push_back(i);
        }
        for (const CTemplate& t : rules.candidates) {
            const CPath& p = t.path;
            if (rules.namesReached.count(p.back().name)) continue;
            if (patterns.Meeting(p, p.size()) != 1 || selects.Meeting(p, p.size()) != 1) continue;
            auto same = appliesByKey.find(KeyOf(p, p.size()));
            if (same == appliesByKey.end() || same->second.size() != 1) continue;
            bool above = false;
            for (size_t n = 1; n < p.size() && !above; ++n) above = selects.Meeting(p, n) != 0;
            if (above) continue;
            GiveMode(t.element, rules.applies[same->second.front()].element, given + 1);
            ++given;
        }
    } catch (...) {
        // Every pair given a mode so far is whole; the rest stay as they were.
    }
    return given;
}
