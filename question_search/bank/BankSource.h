// The demo question bank as its text sources describe it: the data volumes, the books and
// fields with their index, and the questions with their four parts in a light markup of text,
// MathML formulas, pictures, score marks and in-text answers (resources/question_bank/README.md
// gives the form). The parser reads everything before anything is built, so that a source it
// cannot read stops the build with its file and line and no bank is touched.
#pragma once

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A source that cannot be read: where, and why.
class CBankSourceError : public std::runtime_error {
public:
    CBankSourceError(const std::string& file, int line, const std::string& message);
    const std::string& File() const { return m_file; }
    int Line() const { return m_line; }

private:
    std::string m_file;
    int m_line;
};

// Where a piece of the sources stands, for the messages of later steps.
struct BankPlace {
    std::string file;
    int line = 0;
};

// A picture that the builder draws: a drawing of its catalogue with its arguments.
struct BankPicture {
    bool jpeg = false;
    std::string drawing;
    std::vector<std::string> args;
};

// One piece of a part's line.
struct BankRun {
    enum Kind { Text, Formula, Picture, Score, Answer };
    Kind kind = Text;
    std::u16string text;        // Text: the characters; Formula: the MathML inside <math>
    BankPicture picture;        // Picture
    std::array<int, 4> score{}; // Score: type, p1, p2, p3
    std::vector<BankRun> inner; // Answer: its own runs (text and formulas)
};

typedef std::vector<BankRun> BankLine;

// The four parts of a question record, in their order: question text, answer field, answer,
// explanation.
enum { kBankPartCount = 4 };
extern const char* const kBankPartWords[kBankPartCount]; // "dai", "ran", "kai", "setsu"

// A picture file of a record that no part links (the running numbers after a gap).
struct BankLoosePicture {
    int number = 0;
    BankPicture picture;
};

// One row of M30 and its parts: a big question's own record (sub id 0) or a small question.
struct BankRecord {
    int id = 0;
    int seq = 0;
    std::array<int, 4> item{}; // book code and the three index keys it stands under
    int target = 0;
    int source = 0;
    int flag = 0;
    int path = 0;
    std::u16string list;
    std::array<std::vector<BankLine>, kBankPartCount> parts;
    std::vector<BankLoosePicture> loose;
    BankPlace place;
};

struct BankVolume {
    int path = 0;
    std::u16string title;
};

struct BankBook {
    int code = 0;
    bool field = false;
    std::u16string name;
};

// An M20 row: level 1 chapter, 2 section, 3 item.
struct BankIndexEntry {
    int book = 0;
    int level = 0;
    std::array<int, 3> keys{};
    std::u16string title;
};

class CBankSource {
public:
    // Reads books.txt and every questions/*.txt of the folder (in name order) and the
    // password file; throws CBankSourceError.
    void ReadFolder(const std::string& folder);
    // One book file or one question file from text (for the folder reader and the tests).
    void ReadBooks(const std::string& text, const std::string& file);
    void ReadQuestions(const std::string& text, const std::string& file);
    // The one line of the password file: eight decimal digits.
    static std::string ReadPassword(const std::string& text, const std::string& file);
    // The checks that need everything read: volumes for every path, items for every question.
    void Check() const;

    std::vector<BankVolume> m_volumes;
    std::vector<BankBook> m_books;
    std::vector<BankIndexEntry> m_index;
    std::vector<BankRecord> m_records;
    std::string m_password;

    const BankVolume* FindVolume(int path) const;
    const BankIndexEntry* FindEntry(int book, int level, const std::array<int, 3>& keys) const;

private:
    std::map<std::pair<int, int>, BankPlace> m_keys; // (id, seq) -> where it was given
};

// The inline markup of one part line: text with $MathML$, {png|jpg DRAWING ARGS...},
// {score TYPE P1 P2 P3} and {ans ...}; "\" takes the next character as it is.
BankLine ParseBankLine(const std::u16string& text, const BankPlace& place);

// UTF-8 to UTF-16; throws CBankSourceError at the place for bytes that are not UTF-8.
std::u16string BankUtf8ToUtf16(const std::string& text, const BankPlace& place);
std::string BankUtf16ToUtf8(const std::u16string& text);
