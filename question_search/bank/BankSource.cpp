// The text sources of the demo question bank: a line a statement, read into the bank's model
// with every fault named by file and line.
#include "question_search/bank/BankSource.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>

// Turns the text sources into the records, books and index of CBankSource, and stops at the first
// fault with an exception that carries its place. ReadFolder reads the password, the books and
// then the question files, and calls Check last, because ReadQuestions does not look up volumes or
// items itself. Both readers cut their text with SourceLines and SplitWord and act on the first
// word of a line. Part lines go on through BankUtf8ToUtf16 to CLineReader, which splits them into
// runs. The members of CBankSource gather the results across files, and m_keys finds questions
// given twice.
const char* const kBankPartWords[kBankPartCount] = {"dai", "ran", "kai", "setsu"};

namespace {

// Limits of the columns the search reads as 16-bit signed integers, and of question ids that
// the search counts as registered.
const int kMaxShort = 32767;
const int kMaxQuestionId = 99980000;
// Small questions count from 1, as sub id 0 is the big question's own record.
const int kMaxSmallSeq = 9999;

std::string PlaceText(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

// Being noreturn, it lets callers go on after a failed test without an else or a return.
[[noreturn]] void Fail(const BankPlace& at, const std::string& message) {
    throw CBankSourceError(at.file, at.line, message);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CBankSourceError(path, 0, "cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw CBankSourceError(path, 0, "cannot be read");
    return s.str();
}

// The lines of a source, without their line ends, comments ("#" first on the line) and blank
// lines, each with its number.
std::vector<std::pair<int, std::string>> SourceLines(const std::string& text) {
    // Blanks before the first word are dropped, those at the end are kept as part of the text. A
    // "#" further along a line is plain text too.
    std::vector<std::pair<int, std::string>> lines;
    size_t start = 0;
    int number = 0;
    // A byte-order mark at the start is taken as the editor's, not as text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    // The test is "<=" so that text ending in a line end still gives its last, empty line, which
    // is then skipped. The break below ends the loop once a line reaches the end of the text.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Counted before the line is judged, so skipped lines count as well and the numbers agree
        // with what an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#') lines.emplace_back(number, line.substr(first));
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

// The first word of a line and the rest after the blanks that follow it.
std::pair<std::string, std::string> SplitWord(const std::string& line) {
    // "chapter 2 Linear functions" gives "chapter" and "2 Linear functions"; a second call on the
    // rest parts "2" from the title, whose inner blanks stay as written. A word standing alone
    // gives an empty rest.
    const size_t end = line.find_first_of(" \t");
    if (end == std::string::npos) return {line, std::string()};
    const size_t rest = line.find_first_not_of(" \t", end);
    return {line.substr(0, end), rest == std::string::npos ? std::string() : line.substr(rest)};
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Takes the whole word or fails; both bounds are allowed values. The bounds are ints, so the cast
// at the end loses nothing.
int ParseNumber(const std::string& word, int low, int high, const BankPlace& at, const char* what) {
    // strtol would also accept leading blanks and a plus sign; this test keeps them out. A
    // misplaced "-", as in "1-2", passes here and is caught below, where strtol stops before the
    // end of the word.
    if (word.empty() || word.find_first_not_of("0123456789-") != std::string::npos)
        Fail(at, std::string(what) + " is not a number: " + word);
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise count against this number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high)
        Fail(at, std::string(what) + " " + word + " is outside " + std::to_string(low) + " to " +
                     std::to_string(high));
    return (int)v;
}

// Looks at the middle one of three digits, with zeros put in front of short codes: 95 becomes
// "095" and is a field, 9 becomes "009" and is a book.
bool IsFieldCode(int code) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", code);
    return digits[1] == '9';
}

// Writes one code point in one to four bytes, six bits to each byte after the first. U+3042 takes
// the third branch and gives E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3F));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

// Attributes of a question or small-question line: "name=value" words.
std::map<std::string, int> ReadAttributes(const std::vector<std::string>& words, size_t from,
                                          const BankPlace& at) {
    // The allowed names with their ranges, both ends included. A new attribute needs a row here
    // and a use in ReadQuestions, which picks the values out by name.
    static const struct {
        const char* name;
        int low, high;
    } known[] = {{"source", 1, 98}, {"path", 0, kMaxShort}, {"flag", 0, 1}, {"target", 0, kMaxShort}};
    std::map<std::string, int> values;
    // Starts at "from" to pass over the number that leads the line. "flag=" without a value gets
    // as far as ParseNumber, which refuses the empty word.
    for (size_t i = from; i < words.size(); ++i) {
        const size_t eq = words[i].find('=');
        const std::string name = eq == std::string::npos ? words[i] : words[i].substr(0, eq);
        const auto* entry =
            std::find_if(std::begin(known), std::end(known), [&](const auto& k) { return name == k.name; });
        // The missing "=" has to be refused here: without it there is no value to cut out below.
        if (eq == std::string::npos || entry == std::end(known)) Fail(at, "unknown attribute " + words[i]);
        if (values.count(name)) Fail(at, "attribute " + name + " given twice");
        values[name] = ParseNumber(words[i].substr(eq + 1), entry->low, entry->high, at, entry->name);
    }
    return values;
}

// The picture of "{png ...}" or "{jpg ...}" and of a loose picture line.
BankPicture ReadPicture(const std::string& format, const std::vector<std::string>& words, size_t from,
                        const BankPlace& at) {
    BankPicture p;
    // Any word in braces other than "ans" and "score" ends up here, so this is also the message
    // for a misspelt one.
    if (format != "png" && format != "jpg") Fail(at, "a picture is png or jpg, not " + format);
    p.jpeg = format == "jpg";
    if (words.size() <= from) Fail(at, "a picture names its drawing");
    p.drawing = words[from];
    p.args.assign(words.begin() + (long)from + 1, words.end());
    return p;
}

// The markup reader of one part line.
class CLineReader {
public:
    CLineReader(const std::u16string& text, const BankPlace& at) : m_text(text), m_at(at) {}

    // Runs up to the end of the line, or up to the "}" that closes an answer.
    BankLine Read(bool inAnswer) {
        BankLine line;
        std::u16string text;
        // Closes the text gathered so far as a run of its own. It has to come before any other run
        // is added, or the text would land behind the formula or picture it precedes. Empty text
        // adds no run, so "$a$$b$" gives two formulas and nothing between them.
        auto flush = [&] {
            if (text.empty()) return;
            BankRun r;
            r.text = text;
            line.push_back(r);
            text.clear();
        };
        while (m_pos < m_text.size()) {
            const char16_t c = m_text[m_pos++];
            // The next character joins the text untested, so "\{" gives a plain brace that opens
            // nothing and stays in the same run as its neighbours.
            if (c == u'\\') {
                if (m_pos >= m_text.size()) Fail(m_at, "a \\ ends the line");
                text += m_text[m_pos++];
            } else if (c == u'$') {
                flush();
                line.push_back(ReadFormula());
            } else if (c == u'{') {
                flush();
                // This also rules out an answer inside an answer, so Read goes no more than one
                // level deep.
                if (inAnswer) Fail(m_at, "an in-text answer holds only text and formulas");
                line.push_back(ReadBraced());
            } else if (c == u'}') {
                if (!inAnswer) Fail(m_at, "a } closes nothing");
                flush();
                return line;
            } else {
                text += c;
            }
        }
        // Running out of text is the normal end for a whole line, but not for an answer, which
        // must return at its "}" above.
        if (inAnswer) Fail(m_at, "an in-text answer is not closed by }");
        flush();
        return line;
    }

private:
    BankRun ReadFormula() {
        // Searches for the next $ directly, past the escape rule of Read: a backslash inside a
        // formula is kept as it is and cannot protect a $.
        const size_t end = m_text.find(u'$', m_pos);
        if (end == std::string::npos) Fail(m_at, "a formula is not closed by $");
        BankRun r;
        r.kind = BankRun::Formula;
        r.text = m_text.substr(m_pos, end - m_pos);
        if (r.text.empty()) Fail(m_at, "an empty formula");
        m_pos = end + 1;
        return r;
    }

    BankRun ReadBraced() {
        // The word ends at a blank or at the closing brace, and m_pos stays on that character. So
        // "{ans}" reaches Read with the brace next and is refused as empty.
        const size_t blank = m_text.find_first_of(u" }", m_pos);
        if (blank == std::string::npos) Fail(m_at, "a { is not closed by }");
        const std::string word = BankUtf16ToUtf8(m_text.substr(m_pos, blank - m_pos));
        m_pos = blank;
        BankRun r;
        if (word == "ans") {
            // One blank parts the word from the answer's text.
            if (m_pos < m_text.size() && m_text[m_pos] == u' ') ++m_pos;
            r.kind = BankRun::Answer;
            // The answer is read before the search for "}" below, because it may hold an escaped
            // brace that the plain search would take for the end. The inner Read takes the closing
            // brace itself.
            r.inner = Read(true);
            if (r.inner.empty()) Fail(m_at, "an empty in-text answer");
            return r;
        }
        // For marks and pictures the first "}" closes, with no escape.
        const size_t end = m_text.find(u'}', m_pos);
        if (end == std::string::npos) Fail(m_at, "a { is not closed by }");
        const std::vector<std::string> args = Words(BankUtf16ToUtf8(m_text.substr(m_pos, end - m_pos)));
        m_pos = end + 1;
        if (word == "score") {
            if (args.size() != 4) Fail(m_at, "a score mark is {score TYPE P1 P2 P3}");
            r.kind = BankRun::Score;
            r.score[0] = ParseNumber(args[0], 1, 4, m_at, "score type");
            for (int i = 1; i < 4; ++i) r.score[i] = ParseNumber(args[i], 0, 999, m_at, "score");
            return r;
        }
        r.kind = BankRun::Picture;
        r.picture = ReadPicture(word, args, 0, m_at);
        return r;
    }

    // A reference, not a copy: the text must outlive the reader, as it does in ParseBankLine. The
    // place is copied.
    const std::u16string& m_text;
    BankPlace m_at;
    size_t m_pos = 0;
};

} // namespace

// The place is both put into the message and kept apart, so a handler can ask for file and line
// without taking the text to pieces.
CBankSourceError::CBankSourceError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(PlaceText(file, line) + ": " + message), m_file(file), m_line(line) {}

std::u16string BankUtf8ToUtf16(const std::string& text, const BankPlace& place) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = (unsigned char)text[i];
        // The lead byte tells how many bytes follow: 0xE3 begins with the bits 1110 and has two. A
        // byte that cannot lead, such as 0x80, gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Checked before the loop reads ahead, so a character cut off at the end of the text is
        // refused rather than read past.
        if (extra < 0 || i + (size_t)extra >= text.size()) Fail(place, "the text is not UTF-8");
        // The mask keeps the lead byte's own bits: five, four or three of them for one, two or
        // three following bytes.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = (unsigned char)text[i + (size_t)k];
            if ((t >> 6) != 2) Fail(place, "the text is not UTF-8");
            c = (c << 6) | (t & 0x3F);
        }
        static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // Refuses a value written with more bytes than it needs (C0 80 gives 0, below 0x80), one
        // beyond the Unicode range, and the surrogates, which UTF-16 keeps for its pairs.
        if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            Fail(place, "the text is not UTF-8");
        if (c >= 0x10000) {
            // Values past 16 bits become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
            // gives D83D and DE00.
            out += (char16_t)(0xD800 + ((c - 0x10000) >> 10));
            out += (char16_t)(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += (char16_t)c;
        }
        i += (size_t)extra + 1;
    }
    return out;
}

std::string BankUtf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a high surrogate with the low one behind it into one code point; the ++i below
        // steps over the second half so that it is not written again.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        AppendUtf8(out, c);
    }
    return out;
}

BankLine ParseBankLine(const std::u16string& text, const BankPlace& place) {
    return CLineReader(text, place).Read(false);
}

std::string CBankSource::ReadPassword(const std::string& text, const std::string& file) {
    const auto lines = SourceLines(text);
    if (lines.size() != 1) throw CBankSourceError(file, 0, "the password file holds one line");
    const std::string& p = lines[0].second;
    // Blanks before the digits have been dropped by SourceLines, but one after them makes the
    // length wrong and is refused.
    if (p.size() != 8 || p.find_first_not_of("0123456789") != std::string::npos)
        throw CBankSourceError(file, lines[0].first, "the password is eight decimal digits");
    return p;
}

void CBankSource::ReadBooks(const std::string& text, const std::string& file) {
    const BankBook* book = nullptr;
    // The chapter, section and item in force, 0 where there is none. Keys read from a line start
    // at 1, so 0 cannot be mistaken for one.
    std::array<int, 3> keys{};
    for (const auto& [number, line] : SourceLines(text)) {
        const BankPlace at{file, number};
        const auto [word, rest] = SplitWord(line);
        const auto [first, title8] = SplitWord(rest);
        const std::u16string title = BankUtf8ToUtf16(title8, at);
        if (word == "volume") {
            BankVolume v;
            v.path = ParseNumber(first, 0, kMaxShort, at, "path number");
            v.title = title;
            if (title.empty()) Fail(at, "a volume has a title");
            // The lists outlast the call, so a volume is also refused when an earlier text gave
            // it; the same goes for book codes and index entries.
            if (FindVolume(v.path)) Fail(at, "volume " + first + " given twice");
            m_volumes.push_back(v);
        } else if (word == "book" || word == "field") {
            BankBook b;
            b.code = ParseNumber(first, 1, 999, at, "book code");
            b.field = word == "field";
            b.name = title;
            if (title.empty()) Fail(at, "a " + word + " has a name");
            if (IsFieldCode(b.code) != b.field)
                Fail(at, b.field ? "a field's code has 9 as its second digit"
                                 : "a book's code has no 9 as its second digit");
            for (const BankBook& o : m_books)
                if (o.code == b.code) Fail(at, "book code " + first + " given twice");
            m_books.push_back(b);
            // Taken anew after each push_back, which may move the books and leave an older pointer
            // dangling. Clearing the keys keeps the new book from going on under the last one's
            // chapter.
            book = &m_books.back();
            keys = {};
        } else if (word == "chapter" || word == "section" || word == "item") {
            const int level = word == "chapter" ? 1 : word == "section" ? 2 : 3;
            if (!book) Fail(at, "a " + word + " before any book");
            // Asking for the level just above is enough: a section's key can be set only under a
            // chapter, and a new chapter clears it.
            if (level > 1 && keys[(size_t)level - 2] == 0)
                Fail(at, "a " + word + " outside a " + (level == 2 ? "chapter" : "section"));
            keys[(size_t)level - 1] = ParseNumber(first, 1, kMaxShort, at, "index key");
            // Clears the levels below the new one. After chapter 2, section 1, item 3 the line
            // "section 2" turns {2,1,3} into {2,2,0}, so the items that follow stand under the new
            // section and the entry itself is stored with 0 for its item.
            for (int k = level; k < 3; ++k) keys[(size_t)k] = 0;
            if (title.empty()) Fail(at, "a " + word + " has a title");
            if (FindEntry(book->code, level, keys)) Fail(at, word + " " + first + " given twice");
            m_index.push_back(BankIndexEntry{book->code, level, keys, title});
        } else {
            Fail(at, "unknown statement " + word);
        }
    }
}

// Builds the records one after another: "question" and "small" open one, and the lines that follow
// fill it. The item set by "under" holds for the questions after it until the next "under", within
// this text.
void CBankSource::ReadQuestions(const std::string& text, const std::string& file) {
    std::array<int, 4> item{};
    bool haveItem = false;
    BankRecord* record = nullptr;
    size_t bigIndex = 0;
    // The record in hand is complete when the next one starts, and at the end.
    auto finish = [&] {
        if (!record) return;
        if (record->list.empty()) Fail(record->place, "the record has no list line");
        for (int k = 0; k < kBankPartCount; ++k)
            if (record->parts[(size_t)k].empty())
                Fail(record->place, std::string("the record has no ") + kBankPartWords[k] + " part");
    };
    // Finishes the record in hand first, while its pointer is still good, because emplace_back may
    // move the records. The place in m_keys lets the message point to the first copy, even one in
    // another file.
    auto start = [&](const BankPlace& at, int id, int seq) {
        finish();
        const auto key = std::make_pair(id, seq);
        auto known = m_keys.find(key);
        if (known != m_keys.end())
            Fail(at, "question " + std::to_string(id) + "-" + std::to_string(seq) + " is given at " +
                         PlaceText(known->second.file, known->second.line) + " already");
        m_keys[key] = at;
        m_records.emplace_back();
        record = &m_records.back();
        record->id = id;
        record->seq = seq;
        record->item = item;
        record->place = at;
    };
    for (const auto& [number, line] : SourceLines(text)) {
        const BankPlace at{file, number};
        const auto [word, rest] = SplitWord(line);
        const std::vector<std::string> words = Words(rest);
        if (word == "under") {
            if (words.size() != 4) Fail(at, "under BOOK CHAPTER SECTION ITEM");
            // The first key is the book code and has its own upper bound; the other three are
            // index keys.
            for (size_t i = 0; i < 4; ++i) item[i] = ParseNumber(words[i], 1, i ? kMaxShort : 999, at, "key");
            haveItem = true;
            finish();
            // A small question, list or part may not follow directly: after "under" a new question
            // has to come first.
            record = nullptr;
        } else if (word == "question") {
            if (!haveItem) Fail(at, "a question before any under");
            if (words.empty()) Fail(at, "question ID ATTRIBUTES");
            const int id = ParseNumber(words[0], 1, kMaxQuestionId, at, "question id");
            const auto attrs = ReadAttributes(words, 1, at);
            // A big question must give all four, since its small questions fall back on its source
            // and target and always take its path.
            for (const char* need : {"source", "path", "flag", "target"})
                if (!attrs.count(need)) Fail(at, std::string("the question has no ") + need);
            start(at, id, 0);
            // An index rather than a pointer, as it stays right when the small questions make the
            // records grow.
            bigIndex = m_records.size() - 1;
            record->source = attrs.at("source");
            record->path = attrs.at("path");
            record->flag = attrs.at("flag");
            record->target = attrs.at("target");
        } else if (word == "small") {
            if (!record) Fail(at, "a small question outside a question");
            if (words.empty()) Fail(at, "small NUMBER ATTRIBUTES");
            // The attributes come from the big question, the number follows the record before.
            const BankRecord& big = m_records[bigIndex];
            const int seq = ParseNumber(words[0], 1, kMaxSmallSeq, at, "small question number");
            // The big question has number 0, so the small ones must run 1, 2, 3 without a gap.
            if (seq != record->seq + 1)
                Fail(at, "small question " + words[0] + " does not follow " + std::to_string(record->seq));
            const auto attrs = ReadAttributes(words, 1, at);
            if (attrs.count("path")) Fail(at, "a small question's data lie with its question: no path");
            // Copied out before start, which adds a record and may leave the reference "big"
            // dangling.
            const int id = big.id, source = big.source, path = big.path, target = big.target;
            start(at, id, seq);
            record->source = attrs.count("source") ? attrs.at("source") : source;
            record->path = path;
            // The flag is not taken over from the big question: without one of its own a small
            // question has 0.
            record->flag = attrs.count("flag") ? attrs.at("flag") : 0;
            record->target = attrs.count("target") ? attrs.at("target") : target;
        } else if (word == "list") {
            if (!record) Fail(at, "a list line outside a question");
            if (!record->list.empty()) Fail(at, "a second list line");
            record->list = BankUtf8ToUtf16(rest, at);
            if (record->list.empty()) Fail(at, "an empty list line");
        } else if (word == "loose") {
            if (!record) Fail(at, "a loose picture outside a question");
            if (words.size() < 3) Fail(at, "loose NUMBER png|jpg DRAWING ARGS");
            BankLoosePicture p;
            p.number = ParseNumber(words[0], 1, 99, at, "picture number");
            p.picture = ReadPicture(words[1], words, 2, at);
            record->loose.push_back(p);
        } else {
            // The place of the word in kBankPartWords is also the index of the part, so the order
            // of those words fixes where the lines go. A part may have several lines, each added
            // as one BankLine.
            const auto* part = std::find(std::begin(kBankPartWords), std::end(kBankPartWords), word);
            if (part == std::end(kBankPartWords)) Fail(at, "unknown statement " + word);
            if (!record) Fail(at, "a part outside a question");
            record->parts[(size_t)(part - std::begin(kBankPartWords))].push_back(
                ParseBankLine(BankUtf8ToUtf16(rest, at), at));
        }
    }
    // The last record has no successor to trigger its check.
    finish();
}

// Adds to the members without clearing them first, so one object takes one folder.
void CBankSource::ReadFolder(const std::string& folder) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    m_password = ReadPassword(ReadWholeFile(base + "password"), base + "password");
    ReadBooks(ReadWholeFile(base + "books.txt"), base + "books.txt");
    const std::string questions = base + "questions";
    DIR* dir = opendir(questions.c_str());
    if (!dir) throw CBankSourceError(questions, 0, "cannot be read");
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        // The length test passes over a file named just ".txt".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) names.push_back(name);
    }
    // Closed before the question files are read, as reading them can throw.
    closedir(dir);
    // readdir gives the names in no fixed order; sorting makes the order of the records the same
    // on each run.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) ReadQuestions(ReadWholeFile(questions + "/" + n), questions + "/" + n);
    Check();
}

void CBankSource::Check() const {
    for (const BankRecord& r : m_records) {
        if (!FindVolume(r.path)) Fail(r.place, "path " + std::to_string(r.path) + " has no volume");
        // A question must stand under a full item, level 3; a chapter or section with the same
        // leading keys does not do.
        if (!FindEntry(r.item[0], 3, {r.item[1], r.item[2], r.item[3]}))
            Fail(r.place, "the question stands under an item that books.txt does not have");
        // A question on the data CD keeps its rows in the CD's database only.
        if (r.path >= 10 && (r.id / 10000) % 10 == 9)
            Fail(r.place, "a question on the data CD cannot have a nine-series id");
    }
    // The bank has one data CD, in its "cd" folder.
    int cds = 0;
    for (const BankVolume& v : m_volumes) cds += v.path >= 10 ? 1 : 0;
    if (cds > 1)
        throw CBankSourceError("books.txt", 0, "the bank has one data CD: one volume of path 10 or above");
}

// Returns null when there is none. The pointer leads into m_volumes and is good only until that
// list grows.
const BankVolume* CBankSource::FindVolume(int path) const {
    for (const BankVolume& v : m_volumes)
        if (v.path == path) return &v;
    return nullptr;
}

// All three keys must agree, those below the level included, so a chapter is sought with zeros for
// its section and item, as ReadBooks stores it.
const BankIndexEntry* CBankSource::FindEntry(int book, int level, const std::array<int, 3>& keys) const {
    for (const BankIndexEntry& e : m_index)
        if (e.book == book && e.level == level && e.keys == keys) return &e;
    return nullptr;
}
