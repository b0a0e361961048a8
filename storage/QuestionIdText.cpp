#include "storage/QuestionIdText.h"

#include <memory>

namespace {

bool IsIgnored(WCHAR c) {
    return c == u' ' || c == u'\r';
}
bool IsSeparator(WCHAR c) {
    return c == u',' || c == u'\n';
}

void AppendV1(std::vector<MONDAI_ID_NODE*>& list, const CStringW& key, const CStringW& extra) {
    std::unique_ptr<MONDAI_ID_NODE> rec(new MONDAI_ID_NODE(1));
    const int n = key.GetLength();
    if (n > 5) {
        rec->SetIds(998, 0, 0, 0, 0, 0);
        rec->ParseQuestionId(key.Left(n - 5), key.Right(5), extra);
    } else {
        // No question id in so short a key: the record stays unregistered (id and sub id -1),
        // so the sheet gives the question a provisional id of its own.
        rec->SetIds(999, 0, 0, 0, 0, 0);
        rec->m_nModified = MONDAI_ID_NODE::ParseDecimal(extra);
    }
    list.push_back(rec.release());
}

} // namespace

void ParseQuestionIdsV1(const CStringW& text, std::vector<MONDAI_ID_NODE*>& list) {
    CStringW key, extra;
    bool inExtra = false; // the key of the pair is closed
    for (int i = 0, n = text.GetLength(); i < n; ++i) {
        const WCHAR c = text.GetAt(i);
        if (IsIgnored(c)) continue;
        if (!IsSeparator(c)) {
            (inExtra ? extra : key) += c;
            continue;
        }
        if (!inExtra) {
            if (!key.IsEmpty()) inExtra = true;
            continue;
        }
        AppendV1(list, key, extra);
        key.Empty();
        extra.Empty();
        inExtra = false;
    }
    if (!key.IsEmpty()) AppendV1(list, key, extra);
}

void ParseQuestionIdsV2(const CStringW& text, std::vector<MONDAI_ID_NODE*>& list) {
    CStringW fields[9];
    int closed = 0; // fields of the record closed so far
    auto append = [&]() {
        std::unique_ptr<MONDAI_ID_NODE> rec(new MONDAI_ID_NODE(2));
        rec->ParseAllIds(fields, fields + 6);
        list.push_back(rec.release());
        for (CStringW& f : fields) f.Empty();
        closed = 0;
    };
    for (int i = 0, n = text.GetLength(); i < n; ++i) {
        const WCHAR c = text.GetAt(i);
        if (IsIgnored(c)) continue;
        if (!IsSeparator(c)) {
            fields[closed] += c;
            continue;
        }
        if (closed == 0 && fields[0].IsEmpty()) continue;
        if (++closed == 9) append();
    }
    if (closed > 0) append();
}
