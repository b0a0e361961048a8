// The reader of resource scripts.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>

#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/Wnd.h"
#include "platform/gdi/FixedDevice.h"

#include <map>
#include <string>
#include <memory>

namespace {

// Reads resource scripts into templates, strings, symbols and file paths, and answers lookups by
// id from one shared store. The first lookup builds that store: the scripts under the root folder
// are parsed in sorted order, then the texts added by AfxAddResourceText. Lexer cuts a text into
// tokens, Parser turns them into entries, and ParseInto commits the result or drops it whole.
// Symbols stay in the store, so a later script can use names from an earlier one, and a repeated
// id replaces the earlier entry. Pictures are kept as paths and decoded when loaded, unless
// AfxDecodeBitmapAhead did so before.
struct Store {
    std::map<UINT, QString> strings;
    std::map<UINT, CDialogTemplate> dialogs;
    std::map<UINT, CMenuTemplate> menus;
    std::map<UINT, CAcceleratorTemplate> accels;
    std::map<UINT, CToolBarTemplate> toolbars;
    std::map<std::pair<QString, UINT>, QString> files; // (type, id) -> path
    QHash<QString, long> defines;
};

// Names a script may use without defining them. The lambda fills the table once, on the first
// call. The keys are case-sensitive, unlike the keywords of the script language, and
// Parser::symbol asks the script's own defines first, so a script can give one of these names
// another value.
const QHash<QString, long>& Constants() {
    static const QHash<QString, long> table = [] {
        QHash<QString, long> t;
// The # operator takes the name before macro expansion, while (name) is expanded to its value. The
// key is therefore the spelling used in scripts even where the constant is itself a macro.
#define C(name) t.insert(QStringLiteral(#name), (long)(name));
        C(WS_OVERLAPPED)
        C(WS_POPUP)
        C(WS_CHILD)
        C(WS_MINIMIZE) C(WS_VISIBLE) C(WS_DISABLED) C(WS_CLIPSIBLINGS) C(WS_CLIPCHILDREN) C(WS_MAXIMIZE) C(
            WS_CAPTION) C(WS_BORDER) C(WS_DLGFRAME) C(WS_VSCROLL) C(WS_HSCROLL) C(WS_SYSMENU) C(WS_THICKFRAME)
            C(WS_GROUP) C(WS_TABSTOP) C(WS_MINIMIZEBOX) C(WS_MAXIMIZEBOX) C(WS_OVERLAPPEDWINDOW) C(
                WS_EX_DLGMODALFRAME) C(WS_EX_NOPARENTNOTIFY) C(WS_EX_TOPMOST) C(WS_EX_ACCEPTFILES)
                C(WS_EX_TRANSPARENT) C(WS_EX_TOOLWINDOW) C(WS_EX_WINDOWEDGE) C(WS_EX_CLIENTEDGE) C(
                    WS_EX_STATICEDGE) C(DS_SETFONT) C(DS_MODALFRAME) C(DS_SETFOREGROUND) C(DS_3DLOOK)
                    C(DS_FIXEDSYS) C(DS_CONTROL) C(DS_CENTER) C(DS_CENTERMOUSE) C(DS_SHELLFONT) C(
                        BS_PUSHBUTTON) C(BS_DEFPUSHBUTTON) C(BS_CHECKBOX) C(BS_AUTOCHECKBOX) C(BS_RADIOBUTTON)
                        C(BS_3STATE) C(BS_AUTO3STATE) C(BS_GROUPBOX) C(BS_AUTORADIOBUTTON) C(BS_OWNERDRAW) C(
                            BS_LEFTTEXT) C(BS_ICON) C(BS_BITMAP) C(BS_PUSHLIKE) C(BS_MULTILINE) C(BS_FLAT) C(ES_LEFT)
                            C(ES_CENTER) C(ES_RIGHT) C(ES_MULTILINE) C(ES_UPPERCASE) C(ES_LOWERCASE) C(
                                ES_PASSWORD) C(ES_AUTOVSCROLL) C(ES_AUTOHSCROLL) C(ES_NOHIDESEL) C(ES_READONLY)
                                C(ES_WANTRETURN) C(ES_NUMBER) C(SS_LEFT) C(SS_CENTER) C(SS_RIGHT) C(
                                    SS_ICON) C(SS_BLACKRECT) C(SS_GRAYRECT) C(SS_WHITERECT) C(SS_BLACKFRAME) C(SS_GRAYFRAME)
                                    C(SS_WHITEFRAME) C(SS_SIMPLE) C(SS_LEFTNOWORDWRAP) C(SS_OWNERDRAW) C(
                                        SS_BITMAP) C(SS_ETCHEDHORZ) C(SS_ETCHEDVERT) C(SS_ETCHEDFRAME) C(SS_NOPREFIX)
                                        C(SS_NOTIFY) C(SS_CENTERIMAGE) C(SS_REALSIZEIMAGE) C(SS_SUNKEN) C(
                                            CBS_SIMPLE) C(CBS_DROPDOWN) C(CBS_DROPDOWNLIST) C(CBS_OWNERDRAWFIXED) C(CBS_OWNERDRAWVARIABLE)
                                            C(CBS_AUTOHSCROLL) C(CBS_OEMCONVERT) C(CBS_SORT) C(
                                                CBS_HASSTRINGS) C(CBS_NOINTEGRALHEIGHT) C(CBS_DISABLENOSCROLL)
                                                C(LBS_NOTIFY) C(LBS_SORT) C(LBS_NOREDRAW) C(LBS_MULTIPLESEL) C(
                                                    LBS_OWNERDRAWFIXED) C(LBS_OWNERDRAWVARIABLE) C(LBS_HASSTRINGS)
                                                    C(LBS_USETABSTOPS) C(LBS_NOINTEGRALHEIGHT) C(LBS_MULTICOLUMN) C(
                                                        LBS_WANTKEYBOARDINPUT) C(LBS_EXTENDEDSEL) C(LBS_DISABLENOSCROLL)
                                                        C(LBS_NOSEL) C(LBS_STANDARD) C(UDS_WRAP) C(
                                                            UDS_SETBUDDYINT) C(UDS_ALIGNRIGHT) C(UDS_ALIGNLEFT)
                                                            C(UDS_AUTOBUDDY) C(UDS_ARROWKEYS) C(UDS_HORZ) C(UDS_NOTHOUSANDS) C(
                                                                PBS_SMOOTH) C(PBS_VERTICAL) C(TCS_BUTTONS) C(TCS_MULTILINE)
                                                                C(TCS_FIXEDWIDTH) C(TCS_TABS) C(TBS_HORZ) C(
                                                                    TBS_VERT) C(TBS_AUTOTICKS)
                                                                    C(TBS_NOTICKS) C(IDOK) C(IDCANCEL) C(IDABORT) C(
                                                                        IDRETRY) C(IDIGNORE) C(IDYES) C(IDNO)
                                                                        C(IDCLOSE) C(IDHELP) C(IDC_STATIC) C(
                                                                            VK_BACK) C(VK_TAB) C(VK_RETURN)
                                                                            C(VK_ESCAPE) C(VK_SPACE) C(VK_PRIOR) C(
                                                                                VK_NEXT) C(VK_END) C(VK_HOME) C(VK_LEFT)
                                                                                C(VK_UP) C(VK_RIGHT) C(
                                                                                    VK_DOWN) C(VK_INSERT) C(VK_DELETE)
                                                                                    C(VK_F1) C(VK_F24) C(
                                                                                        VK_ADD) C(VK_SUBTRACT)
                                                                                        C(VK_MULTIPLY) C(
                                                                                            VK_DIVIDE) C(VK_CANCEL)
#undef C
                                                                                            for (int i = 2;
                                                                                                 i <= 12; ++i)
                                                                                                t.insert(
                                                                                                    QStringLiteral(
                                                                                                        "VK_"
                                                                                                        "F%1")
                                                                                                        .arg(
                                                                                                            i),
                                                                                                    VK_F1 +
                                                                                                        i -
                                                                                                        1);
        // These two carry their values here instead of going through the macro, so the table needs
        // no C++ constant of that name.
        t.insert(QStringLiteral("SBS_HORZ"), 0);
        t.insert(QStringLiteral("SBS_VERT"), 1);
        return t;
    }();
    return table;
}

// Tokens of a script.
struct Tok {
    // End is the default kind, so a token returned untouched by the lexer already means the end of
    // the text.
    enum Kind { End, Word, Number, String, Punct } kind = End;
    QString text;
    long number = 0;
    // The line on which the token starts, even for a string that runs over several lines.
    // ParseError reports this number.
    int line = 0;
};

// A forward-only tokenizer. Parser holds one token of lookahead, so m_i already stands behind the
// token that Parser is looking at. restOfLine depends on this.
class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}
    // At the end of the text it returns End however often it is called. A malformed token is still
    // returned, but m_error is set and stays set; Parser::advance checks it after each token and
    // turns it into a ParseError.
    Tok next() {
        skipSpace();
        Tok t;
        t.line = m_line;
        if (m_i >= m_s.size()) return t;
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('"')) {
            t.kind = Tok::String;
            ++m_i;
            while (m_i < m_s.size()) {
                QChar d = m_s[m_i++];
                if (d == QLatin1Char('"')) {
                    // Two quotes in a row stand for one quote inside the string and do not end it:
                    // "a""b" gives a"b.
                    if (m_i < m_s.size() && m_s[m_i] == QLatin1Char('"')) {
                        t.text += QLatin1Char('"');
                        ++m_i;
                        continue;
                    }
                    return t;
                }
                if (d == QLatin1Char('\\') && m_i < m_s.size()) {
                    QChar e = m_s[m_i++];
                    if (e == QLatin1Char('n'))
                        t.text += QLatin1Char('\n');
                    else if (e == QLatin1Char('t'))
                        t.text += QLatin1Char('\t');
                    else if (e == QLatin1Char('r'))
                        t.text += QLatin1Char('\r');
                    else if (e == QLatin1Char('a'))
                        t.text += QLatin1Char('\b'); // right-aligned menu text marker
                    else
                        t.text += e;
                    continue;
                }
                if (d == QLatin1Char('\n')) ++m_line;
                t.text += d;
            }
            // The text ended before the closing quote.
            m_error = true;
            return t;
        }
        // Digits and letters are taken as one run, so that 0x1F or 10L is a single token. Whether
        // the run is a number is decided by the conversion below.
        if (c.isDigit()) {
            int j = m_i;
            while (j < m_s.size() && (m_s[j].isLetterOrNumber())) ++j;
            QString num = m_s.mid(m_i, j - m_i);
            m_i = j;
            // L is removed before U, so 10UL becomes 10U and then 10. Hexadecimal digits do not
            // include either letter, so a value such as 0xFF loses nothing.
            if (num.endsWith(QLatin1Char('L')) || num.endsWith(QLatin1Char('l'))) num.chop(1);
            if (num.endsWith(QLatin1Char('U')) || num.endsWith(QLatin1Char('u'))) num.chop(1);
            bool ok = false;
            t.kind = Tok::Number;
            // Base 0 lets the prefix choose the base: 0x10 is 16, 010 is 8 and 10 is 10. A run
            // that does not convert, such as 12ab, ends as an error.
            t.number = (long)num.toLongLong(&ok, 0);
            // Second try for values too large for a signed 64-bit number but still within the
            // unsigned range.
            if (!ok) t.number = (long)num.toULongLong(&ok, 0);
            if (!ok) m_error = true;
            t.text = num;
            return t;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = m_i;
            while (j < m_s.size() && (m_s[j].isLetterOrNumber() || m_s[j] == QLatin1Char('_'))) ++j;
            t.kind = Tok::Word;
            t.text = m_s.mid(m_i, j - m_i);
            m_i = j;
            return t;
        }
        // What is left becomes a token of one character, such as a comma, a brace, "|" or "#". The
        // parser decides whether it fits at that place.
        t.kind = Tok::Punct;
        t.text = c;
        ++m_i;
        return t;
    }
    bool error() const { return m_error; }
    int line() const { return m_line; }
    // The rest of the current line (for the preprocessor lines).
    QString restOfLine() {
        // Starts behind the last token read and stops at the newline without consuming it, so that
        // skipSpace still counts the line. On a last line without a newline it takes everything
        // that remains.
        int j = m_s.indexOf(QLatin1Char('\n'), m_i);
        if (j < 0) j = (int)m_s.size();
        QString r = m_s.mid(m_i, j - m_i);
        m_i = j;
        return r;
    }

private:
    // Skips blanks and both kinds of comment, and loops because they can follow each other in any
    // order. Newlines are counted here so that the next token gets the right line.
    void skipSpace() {
        while (m_i < m_s.size()) {
            QChar c = m_s[m_i];
            if (c == QLatin1Char('\n')) {
                ++m_line, ++m_i;
            } else if (c.isSpace()) {
                ++m_i;
            } else if (c == QLatin1Char('/') && m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('/')) {
                while (m_i < m_s.size() && m_s[m_i] != QLatin1Char('\n')) ++m_i;
            } else if (c == QLatin1Char('/') && m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('*')) {
                // A block comment without an end swallows the rest of the text and is not an
                // error. The newlines inside the comment are added to the line count in one go.
                int j = m_s.indexOf(QLatin1String("*/"), m_i + 2);
                int end = j < 0 ? (int)m_s.size() : j + 2;
                m_line += (int)m_s.mid(m_i, end - m_i).count(QLatin1Char('\n'));
                m_i = end;
            } else {
                break;
            }
        }
    }
    QString m_s;
    int m_i = 0;
    int m_line = 1;
    bool m_error = false;
};

// Thrown by Parser::fail and caught in ParseInto, which turns it into a message and drops the work
// of that parse.
struct ParseError {
    int line;
    QString what;
};

// A recursive descent parser with one token of lookahead in m_t. Each grammar method expects m_t
// on its first token and leaves it on the first token behind its construct; a new method must keep
// to this or the next one starts in the wrong place. Results go straight into the store given as
// out, which must outlive the parser.
class Parser {
public:
    Parser(const QString& text, const QString& baseDir, Store& out)
        : m_lex(text), m_base(baseDir), m_out(out) {
        // The first token is read here, so the constructor can already throw ParseError and has to
        // stand inside the try block, as it does in ParseInto.
        advance();
    }

    void run() {
        while (m_t.kind != Tok::End) statement();
    }

private:
    // m_t is assigned before the error check, so that fail reports the line of the bad token and
    // not that of the one before.
    void advance() {
        m_t = m_lex.next();
        if (m_lex.error()) fail("unreadable token");
    }
    // Being noreturn, it lets symbol and term end in a call of fail without a return value.
    [[noreturn]] void fail(const QString& what) { throw ParseError{m_t.line, what}; }
    // Keywords match in any case, but only as Word tokens: the quoted string "END" does not close
    // a block.
    bool isWord(const char* w) const {
        return m_t.kind == Tok::Word && m_t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isPunct(char c) const { return m_t.kind == Tok::Punct && m_t.text == QLatin1Char(c); }
    bool isBegin() const { return isWord("BEGIN") || isPunct('{'); }
    bool isEnd() const { return isWord("END") || isPunct('}'); }
    void expectBegin() {
        if (!isBegin()) fail(QStringLiteral("BEGIN expected"));
        advance();
    }
    // Commas are optional where this is called, so a string table entry may read 101 "text".
    // Between two expressions the comma matters when the second is negative: 5 -3 is read by expr
    // as the single value 2.
    void comma() {
        if (isPunct(',')) advance();
    }
    QString string() {
        if (m_t.kind != Tok::String) fail(QStringLiteral("a string expected"));
        QString s = m_t.text;
        advance();
        return s;
    }

    // The script's defines come before the built-in names. The comparison is case-sensitive, and
    // an unknown name fails the whole script instead of counting as 0.
    long symbol(const QString& name) {
        if (m_out.defines.contains(name)) return m_out.defines.value(name);
        auto it = Constants().find(name);
        if (it != Constants().end()) return it.value();
        fail(QStringLiteral("unknown name ") + name);
    }

    // Reads one operand. The signs "-" and "~" apply to the next operand alone, so -2+5 is 3.
    // Parentheses start a new expr without pCleared, so a NOT inside them has no effect on a
    // control's default style.
    long term() {
        if (isPunct('(')) {
            advance();
            long v = expr();
            if (!isPunct(')')) fail(QStringLiteral(") expected"));
            advance();
            return v;
        }
        if (isPunct('-')) {
            advance();
            return -term();
        }
        if (isPunct('~')) {
            advance();
            return ~term();
        }
        if (m_t.kind == Tok::Number) {
            long v = m_t.number;
            advance();
            return v;
        }
        if (m_t.kind == Tok::Word) {
            long v = symbol(m_t.text);
            advance();
            return v;
        }
        fail(QStringLiteral("a number expected"));
    }

    // Style expressions: items joined by "|"; an item is a sum of terms, or NOT and a term,
    // which clears its bits (also from the control's default style, through pCleared).
    long expr(long* pCleared = nullptr) {
        // The value is built from left to right, so NOT clears only the bits gathered so far: 3 |
        // NOT 1 | 4 goes from 3 to 2 to 6. pCleared collects the 1 as well, for callers that have
        // default bits to clear.
        long v = 0;
        for (;;) {
            if (isWord("NOT")) {
                advance();
                long c = term();
                v &= ~c;
                if (pCleared) *pCleared |= c;
            } else {
                long t = term();
                // Sums bind tighter than "|" and run from left to right: 1 | 2 + 4 is 1 | 6, which
                // is 7, and 8 - 2 - 1 is 5.
                while (isPunct('+') || isPunct('-')) {
                    bool plus = isPunct('+');
                    advance();
                    long u = term();
                    t = plus ? t + u : t - u;
                }
                v |= t;
            }
            if (!isPunct('|')) return v;
            advance();
        }
    }

    // Handles one top-level construct and leaves m_t behind it. Directives, STRINGTABLE and
    // LANGUAGE have no id in front, so they must be recognised before the word is looked up as a
    // resource id.
    void statement() {
        if (isPunct('#')) {
            preprocessor();
            return;
        }
        if (isWord("STRINGTABLE")) {
            advance();
            skipOptions();
            stringTable();
            return;
        }
        if (isWord("LANGUAGE")) {
            advance();
            // Both values are evaluated and dropped, so their names must still be known. Resources
            // of different languages share one store, where the later entry with the same id wins.
            expr();
            comma();
            expr();
            return;
        }
        // id TYPE ...
        QString idName;
        long id = 0;
        // The id is a number or a name that resolves to one. A name without a value fails in
        // symbol, so resources named by bare words are not accepted.
        if (m_t.kind == Tok::Number) {
            id = m_t.number;
            advance();
        } else if (m_t.kind == Tok::Word) {
            idName = m_t.text;
            id = symbol(idName);
            advance();
        } else {
            fail(QStringLiteral("a resource id expected"));
        }
        if (m_t.kind != Tok::Word) fail(QStringLiteral("a resource type expected"));
        // The type is stored in upper case as part of the key in Store::files. LoadPicture and the
        // raw resource functions look it up in that form.
        const QString type = m_t.text.toUpper();
        advance();
        if (type == QLatin1String("DIALOG") || type == QLatin1String("DIALOGEX"))
            dialog((UINT)id);
        else if (type == QLatin1String("MENU") || type == QLatin1String("MENUEX"))
            menu((UINT)id);
        else if (type == QLatin1String("ACCELERATORS"))
            accelerators((UINT)id);
        else if (type == QLatin1String("TOOLBAR"))
            toolbar((UINT)id);
        else if (type == QLatin1String("VERSIONINFO"))
            skipBlock();
        else
            file(type, (UINT)id);
    }

    // Evaluates #define lines that have a value and drops other directives. The lines of
    // conditionals are dropped too, so the text of both branches is parsed. The contents of an
    // #include are not read; names from it must come from an earlier script or an added text.
    void preprocessor() {
        advance();
        const QString directive = m_t.text;
        // Must come before the next advance, while the lexer still stands right behind the
        // directive word. A later call would lose the first token of the line.
        QString rest = m_lex.restOfLine().trimmed();
        if (directive == QLatin1String("define")) {
            // The text is trimmed, so the first blank ends the name: "IDC_A 1001" gives the name
            // IDC_A and the value 1001. A define without a value has no blank and is ignored.
            const int sp = rest.indexOf(QRegularExpression(QStringLiteral("\\s")));
            if (sp > 0) {
                const QString name = rest.left(sp);
                QString value = rest.mid(sp).trimmed();
                const int cmt = value.indexOf(QLatin1String("//"));
                if (cmt >= 0) value = value.left(cmt).trimmed();
                Store scratch;
                // The value is parsed as an expression of its own that sees the names defined so
                // far. With IDC_A as 1001, the value (IDC_A+1) gives 1002. A value that does not
                // start with a number, a known name or an operator throws and fails the script.
                scratch.defines = m_out.defines;
                Parser sub(value, m_base, scratch);
                long v = sub.expr();
                m_out.defines.insert(name, v);
            }
        }
        advance(); // #include, #pragma and the like are skipped
    }

    // Passes over whatever stands between the resource type and its block, such as memory options.
    // It stops at the end of the text as well, and leaves that case for the caller to handle.
    void skipOptions() {
        while (!isBegin() && m_t.kind != Tok::End) advance();
    }

    // Skips a block with the blocks nested in it by counting BEGIN and END. The test comes after
    // the body because depth is still 0 until the first BEGIN has been seen.
    void skipBlock() {
        skipOptions();
        int depth = 0;
        do {
            if (isBegin()) ++depth;
            if (isEnd()) --depth;
            advance();
        } while (depth > 0 && m_t.kind != Tok::End);
    }

    void stringTable() {
        expectBegin();
        while (!isEnd()) {
            if (m_t.kind == Tok::End) fail(QStringLiteral("END expected"));
            // The id is a single operand, so a sum has to stand in parentheses.
            UINT id = (UINT)term();
            comma();
            m_out.strings[id] = string();
        }
        advance();
    }

    // Positions and sizes are kept as the script gives them, with no conversion here. The template
    // enters the store after its END has been read.
    void dialog(UINT id) {
        CDialogTemplate d;
        d.id = id;
        d.x = (int)expr();
        comma();
        d.y = (int)expr();
        comma();
        d.cx = (int)expr();
        comma();
        d.cy = (int)expr();
        if (isPunct(',')) { // help id of DIALOGEX
            advance();
            expr();
        }
        bool styled = false;
        // The style of a dialog without a STYLE statement. STYLE replaces it as a whole and does
        // not add to it.
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        while (!isBegin()) {
            if (isWord("STYLE")) {
                advance();
                d.style = (DWORD)expr();
                styled = true;
            } else if (isWord("EXSTYLE")) {
                advance();
                d.exStyle = (DWORD)expr();
            } else if (isWord("CAPTION")) {
                advance();
                d.caption = string();
                // The caption bit is implied only while no STYLE has been read. Statement order
                // counts: a STYLE that follows assigns the style anew and drops bits set by
                // earlier CAPTION or FONT statements.
                if (!styled) d.style |= WS_CAPTION;
            } else if (isWord("FONT")) {
                advance();
                d.pointSize = (int)expr();
                comma();
                d.fontFace = string();
                // Weight and italic are the longer form of the statement. A value after them is
                // evaluated and dropped.
                if (isPunct(',')) {
                    advance();
                    d.weight = (int)expr();
                    comma();
                    d.italic = expr() != 0;
                    if (isPunct(',')) {
                        advance();
                        expr();
                    }
                }
                d.style |= DS_SETFONT;
            } else if (isWord("MENU") || isWord("CLASS") || isWord("LANGUAGE") || isWord("CHARACTERISTICS") ||
                       isWord("VERSION")) {
                // These statements are accepted but not stored. The operand is a string or an
                // expression, and a second one may follow, as in LANGUAGE.
                advance();
                if (m_t.kind == Tok::String)
                    advance();
                else
                    expr();
                if (isPunct(',')) {
                    advance();
                    expr();
                }
            } else {
                fail(QStringLiteral("a dialog statement expected"));
            }
        }
        advance();
        while (!isEnd()) {
            if (m_t.kind == Tok::End) fail(QStringLiteral("END expected"));
            // Controls are kept in script order.
            d.items.push_back(control());
        }
        advance();
        m_out.dialogs[id] = d;
    }

    // One row of the keyword table in control: the window class a keyword stands for, its default
    // style and the layout of its operands.
    struct Kind {
        const char* word;
        const char* cls;
        DWORD style;
        int form; // 0: text, id, rect; 1: id, rect; 2: icon; 3: CONTROL
    };

    // Looks up the keyword, then reads the operands in the order given by its form. The lambdas
    // below are the pieces shared by the forms; they fill the same item and the same base style,
    // so the calls must follow the order of the operands in the script.
    CDialogItemTemplate control() {
        static const Kind kinds[] = {
            {"LTEXT", "Static", SS_LEFT | WS_GROUP, 0},
            {"RTEXT", "Static", SS_RIGHT | WS_GROUP, 0},
            {"CTEXT", "Static", SS_CENTER | WS_GROUP, 0},
            {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, 0},
            {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
            {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, 0},
            {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0},
            {"STATE3", "Button", BS_3STATE | WS_TABSTOP, 0},
            {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, 0},
            {"RADIOBUTTON", "Button", BS_RADIOBUTTON, 0},
            {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON, 0},
            {"GROUPBOX", "Button", BS_GROUPBOX, 0},
            {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, 1},
            {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, 1},
            {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, 1},
            {"SCROLLBAR", "ScrollBar", 0, 1},
            {"ICON", "Static", SS_ICON, 2},
            {"CONTROL", "", 0, 3},
        };
        const Kind* k = nullptr;
        for (const Kind& c : kinds)
            if (isWord(c.word)) k = &c;
        if (!k) fail(QStringLiteral("a control expected"));
        advance();
        CDialogItemTemplate it;
        it.cls = QString::fromLatin1(k->cls);
        // A control is a visible child window unless the script clears the bit with NOT
        // WS_VISIBLE.
        DWORD base = WS_CHILD | WS_VISIBLE | k->style;
        // A number in place of the text is kept as its decimal digits and marked by textIsId: 128
        // becomes the text "128" with the flag set. Users of the item must check the flag before
        // showing the text.
        auto textOrId = [&]() {
            if (m_t.kind == Tok::String) {
                it.text = string();
            } else {
                it.text = QString::number(term());
                it.textIsId = true;
            }
            comma();
        };
        auto rect = [&]() {
            it.x = (int)expr();
            comma();
            it.y = (int)expr();
            comma();
            it.cx = (int)expr();
            comma();
            it.cy = (int)expr();
        };
        // A given style of the control's kind (a combo box that drops down, say) replaces the
        // kind of the keyword's default style.
        const DWORD typeMask = it.cls == QLatin1String("ComboBox") ? 3u
                               : it.cls == QLatin1String("Button") ? (DWORD)BS_TYPEMASK
                               : it.cls == QLatin1String("Static") ? (DWORD)SS_TYPEMASK
                                                                   : 0u;
        // Reads the optional style and extended style at the end of a control. For a COMBOBOX the
        // default is CBS_SIMPLE, 1. If the script gives CBS_DROPDOWN, 2, the 1 is cleared first;
        // combined they would be 3, which is CBS_DROPDOWNLIST.
        auto styles = [&]() {
            long cleared = 0;
            if (isPunct(',')) {
                advance();
                long s = expr(&cleared);
                // A style without bits of the kind, such as WS_DISABLED alone, leaves the kind of
                // the keyword in place.
                if ((DWORD)s & typeMask) base &= ~typeMask;
                // Cleared bits go first and given bits are added after, so a bit that is both
                // cleared and then given again ends up set.
                base = (base & ~(DWORD)cleared) | (DWORD)s;
                if (isPunct(',')) {
                    advance();
                    it.exStyle = (DWORD)expr();
                }
            }
        };
        if (k->form == 0) {
            textOrId();
            it.id = (int)expr();
            comma();
            rect();
            styles();
        } else if (k->form == 1) {
            it.id = (int)expr();
            comma();
            rect();
            styles();
        } else if (k->form == 2) {
            // An icon may leave out its size. Styles are read only behind a size, since the first
            // value after the position is taken as the width.
            textOrId();
            it.id = (int)expr();
            comma();
            it.x = (int)expr();
            comma();
            it.y = (int)expr();
            if (isPunct(',')) {
                advance();
                it.cx = (int)expr();
                comma();
                it.cy = (int)expr();
                styles();
            }
        } else {
            // CONTROL names its class as a quoted string and puts the style before the rectangle,
            // so the styles lambda does not fit here. What follows the rectangle is the extended
            // style.
            textOrId();
            it.id = (int)expr();
            comma();
            it.cls = string();
            comma();
            long cleared = 0;
            DWORD s = (DWORD)expr(&cleared);
            // No keyword default applies here, just the child and visible bits. The cleared bits
            // are removed last, so that NOT WS_VISIBLE also takes away the bit added on this line.
            base = (WS_CHILD | WS_VISIBLE | s) & ~(DWORD)cleared;
            comma();
            rect();
            if (isPunct(',')) {
                advance();
                it.exStyle = (DWORD)expr();
            }
        }
        it.style = base;
        return it;
    }

    // Reads one level of a menu from BEGIN to END. A POPUP calls it again for its children, so the
    // nesting of the script becomes the tree of items.
    void menuItems(std::vector<CMenuTemplateItem>& out) {
        expectBegin();
        while (!isEnd()) {
            if (m_t.kind == Tok::End) fail(QStringLiteral("END expected"));
            CMenuTemplateItem item;
            if (isWord("POPUP")) {
                advance();
                item.popup = true;
                item.text = string();
                menuFlags(item);
                menuItems(item.children);
            } else if (isWord("MENUITEM")) {
                advance();
                if (isWord("SEPARATOR")) {
                    advance();
                    item.separator = true;
                } else {
                    item.text = string();
                    comma();
                    item.id = (UINT)expr();
                    menuFlags(item);
                }
            } else {
                fail(QStringLiteral("a menu item expected"));
            }
            out.push_back(item);
        }
        advance();
    }

    // Reads flags with or without commas between them. An unknown word ends the list without an
    // error, because the next MENUITEM, POPUP, BEGIN or END is itself a Word token. The caller
    // then accepts that word or reports it.
    void menuFlags(CMenuTemplateItem& item) {
        while (isPunct(',') || m_t.kind == Tok::Word) {
            if (isPunct(',')) {
                advance();
                continue;
            }
            if (isBegin()) return;
            if (isWord("CHECKED"))
                item.flags |= QM_MENU_CHECKED;
            else if (isWord("GRAYED"))
                item.flags |= QM_MENU_GRAYED;
            else if (isWord("INACTIVE"))
                item.flags |= QM_MENU_INACTIVE;
            else if (isWord("MENUBREAK"))
                item.flags |= QM_MENU_MENUBREAK;
            else if (isWord("MENUBARBREAK"))
                item.flags |= QM_MENU_MENUBARBREAK;
            else if (isWord("HELP"))
                item.flags |= QM_MENU_HELP;
            else
                return;
            advance();
        }
    }

    void menu(UINT id) {
        CMenuTemplate m;
        m.id = id;
        skipOptions();
        menuItems(m.items);
        m_out.menus[id] = m;
    }

    // Each entry is a key, a command and options. The key is a quoted character or a number, which
    // includes names such as VK_DELETE. A string key is converted after the options, because
    // VIRTKEY changes its meaning.
    void accelerators(UINT id) {
        CAcceleratorTemplate a;
        a.id = id;
        skipOptions();
        expectBegin();
        while (!isEnd()) {
            if (m_t.kind == Tok::End) fail(QStringLiteral("END expected"));
            ACCEL e{0, 0, 0};
            bool ascii = false;
            QString keyText;
            if (m_t.kind == Tok::String) {
                keyText = string();
            } else {
                e.key = (WORD)term();
            }
            comma();
            e.cmd = (WORD)expr();
            while (isPunct(',')) {
                advance();
                if (isWord("VIRTKEY"))
                    e.fVirt |= FVIRTKEY;
                else if (isWord("ASCII"))
                    ascii = true;
                else if (isWord("NOINVERT"))
                    e.fVirt |= FNOINVERT;
                else if (isWord("ALT"))
                    e.fVirt |= FALT;
                else if (isWord("SHIFT"))
                    e.fVirt |= FSHIFT;
                else if (isWord("CONTROL"))
                    e.fVirt |= FCONTROL;
                else
                    fail(QStringLiteral("an accelerator option expected"));
                advance();
            }
            if (!keyText.isEmpty()) {
                if (keyText.size() == 2 && keyText[0] == QLatin1Char('^')) {
                    // "^C" is a control character: the code of C is 67 and that of "@" is 64,
                    // which gives 3. Upper case is applied first, so "^c" gives the same.
                    e.key = (WORD)(keyText[1].toUpper().unicode() - '@');
                    ascii = true;
                } else {
                    e.key = (WORD)keyText[0].unicode();
                    // Virtual key codes of letters equal their capitals, so "c" with VIRTKEY is
                    // stored as 67. Without VIRTKEY the character keeps its case and is stored as
                    // 99.
                    if (e.fVirt & FVIRTKEY) e.key = (WORD)keyText[0].toUpper().unicode();
                }
            }
            (void)ascii;
            a.entries.push_back(e);
        }
        advance();
        m_out.accels[id] = a;
    }

    // Reads the button size, then the buttons in script order. Users of the template must treat
    // the id 0 as a separator.
    void toolbar(UINT id) {
        CToolBarTemplate t;
        t.id = id;
        t.cx = (int)expr();
        comma();
        t.cy = (int)expr();
        expectBegin();
        while (!isEnd()) {
            if (m_t.kind == Tok::End) fail(QStringLiteral("END expected"));
            if (isWord("BUTTON")) {
                advance();
                t.buttons.push_back((UINT)expr());
            } else if (isWord("SEPARATOR")) {
                advance();
                t.buttons.push_back(0);
            } else {
                fail(QStringLiteral("BUTTON or SEPARATOR expected"));
            }
        }
        advance();
        m_out.toolbars[id] = t;
    }

    // Takes the types that statement does not parse itself, pictures and custom types alike. Only
    // the path is recorded and the file is not opened, so a missing file does not show before the
    // resource is loaded.
    void file(const QString& type, UINT id) {
        while (m_t.kind == Tok::Word) advance(); // memory options such as DISCARDABLE
        QString name = string();
        // A relative name is meant from the folder of its script: "res/a.bmp" in a script from
        // ":/qm/app" becomes ":/qm/app/res/a.bmp". Absolute names, and names in a text without a
        // base folder, stay as they are.
        QString path =
            QFileInfo(name).isAbsolute() || m_base.isEmpty() ? name : m_base + QLatin1Char('/') + name;
        m_out.files[{type, id}] = path;
    }

    Lexer m_lex;
    Tok m_t;
    QString m_base;
    Store& m_out;
};

// Null means not built yet. Resetting it is enough to make the next call of S read everything
// again.
std::unique_ptr<Store> g_store;
// Kept so that a store rebuilt after AfxSetResourceRoot contains these texts again, in the order
// they were added.
std::vector<std::pair<QString, QString>> g_added; // text and base folder added by programs and tests
// Plain strings: a library's copy of this layer holds no Qt object before its first call.
std::string g_root = ":/qm";
std::string g_skip; // a folder under the root, with its trailing "/"

// Parses a text on top of an existing store, all or nothing. Without pError the message goes to
// stderr, as it does for the scripts read by S, where loading then goes on with the next one.
BOOL ParseInto(const QString& text, const QString& base, Store& store, CString* pError,
               const QString& origin) {
    // The parser works on a copy that starts with the symbols and resources known so far. An error
    // halfway through leaves the real store as it was.
    Store scratch = store;
    try {
        Parser p(text, base, scratch);
        p.run();
    } catch (const ParseError& e) {
        // The message has the form origin:line: reason, for example text:3: END expected.
        QString msg = QStringLiteral("%1:%2: %3").arg(origin).arg(e.line).arg(e.what);
        if (pError)
            *pError = CString(msg.toUtf8().constData());
        else
            std::fprintf(stderr, "resources: %s\n", msg.toUtf8().constData());
        return FALSE;
    }
    // The old maps are replaced along with their elements, so template pointers handed out by
    // earlier lookups are invalid from here on.
    store = std::move(scratch);
    return TRUE;
}

// Gives the store and builds it on the first call or after a reset. Access to the store goes
// through here, so that no caller meets a null g_store.
Store& S() {
    if (!g_store) {
        g_store.reset(new Store);
        QStringList scripts;
        const QString skip = QString::fromStdString(g_skip);
        QDirIterator it(QString::fromStdString(g_root), QStringList{QStringLiteral("*.rc")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The trailing "/" in g_skip keeps the test to whole folder names: ":/qm/test/" leaves
            // out that folder but not ":/qm/tests/".
            if (skip.isEmpty() || !path.startsWith(skip)) scripts << path;
        }
        // A directory walk gives no fixed order. Sorting makes it repeatable which script sees the
        // symbols of another and which one wins for a repeated id.
        scripts.sort();
        for (const QString& path : scripts) {
            QFile f(path);
            // A script that cannot be opened is passed over without a message.
            if (!f.open(QIODevice::ReadOnly)) continue;
            ParseInto(QString::fromUtf8(f.readAll()), QFileInfo(path).path(), *g_store, nullptr, path);
        }
        // Added texts come last, so they can use the scripts' symbols and replace their resources.
        for (const auto& a : g_added) ParseInto(a.first, a.second, *g_store, nullptr, QStringLiteral("text"));
    }
    return *g_store;
}

// Returns null for an unknown id and inserts nothing. The pointer leads into the store and is only
// borrowed: it lasts until a text is added successfully, the resources are reset or the root
// changes.
template <class M> const typename M::mapped_type* Find(const M& m, UINT id) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

// Pictures decoded ahead of their first load, each taken by that load (so none is held longer).
std::map<std::pair<QString, UINT>, QImage> g_ahead;

QImage LoadPicture(const char* type, UINT id) {
    const std::pair<QString, UINT> key{QString::fromLatin1(type), id};
    // A picture decoded ahead is moved out and its entry erased, so it serves one load. The next
    // load of the same id decodes the file again.
    if (auto ahead = g_ahead.find(key); ahead != g_ahead.end()) {
        QImage image = std::move(ahead->second);
        g_ahead.erase(ahead);
        return image;
    }
    auto it = S().files.find(key);
    // An unknown id gives a null image, and so does a file that cannot be read as a picture;
    // callers cannot tell the two apart.
    if (it == S().files.end()) return QImage();
    return QImage(it->second);
}

} // namespace

BOOL AfxAddResourceText(const char* utf8, const char* baseDir, CString* pError) {
    const QString text = QString::fromUtf8(utf8 ? utf8 : "");
    const QString base = QString::fromUtf8(baseDir ? baseDir : "");
    // S() builds the store first if needed, and the text is remembered only after it has parsed.
    // Remembered earlier, it would be parsed twice when this call is the one that builds the
    // store, and a faulty text would return at each rebuild.
    if (!ParseInto(text, base, S(), pError, QStringLiteral("text"))) return FALSE;
    g_added.emplace_back(text, base);
    return TRUE;
}

// Forgets the added texts and the decoded pictures as well as the store, but keeps the root and
// the skipped folder. Template pointers obtained before are invalid afterwards.
void AfxResetResources() {
    g_added.clear();
    g_store.reset();
    g_ahead.clear();
}

// Chooses the folder searched for scripts and one folder below it to leave out. A null or empty
// root means the default one. Added texts are kept and parsed again on top of the new scripts.
void AfxSetResourceRoot(const char* lpszRoot, const char* lpszSkip) {
    const std::string root = lpszRoot && *lpszRoot ? lpszRoot : ":/qm";
    // The skipped folder is given relative to the root: "tests" under ":/qm" becomes
    // ":/qm/tests/".
    const std::string skip = lpszSkip && *lpszSkip ? root + "/" + lpszSkip + "/" : std::string();
    // Setting the same values again keeps the store, and with it the template pointers already
    // handed out.
    if (root == g_root && skip == g_skip) return;
    g_root = root;
    g_skip = skip;
    g_store.reset();
    g_ahead.clear();
}

const CDialogTemplate* AfxFindDialogTemplate(UINT nID) {
    return Find(S().dialogs, nID);
}
const CMenuTemplate* AfxFindMenuTemplate(UINT nID) {
    return Find(S().menus, nID);
}
const CAcceleratorTemplate* AfxFindAcceleratorTemplate(UINT nID) {
    return Find(S().accels, nID);
}
const CToolBarTemplate* AfxFindToolBarTemplate(UINT nID) {
    return Find(S().toolbars, nID);
}

// The class library's own strings, used unless the program gives its own.
static const char* LibraryString(UINT nID) {
    // The texts are UTF-8 and are converted by AfxLoadStringQ. Placeholders such as %1 are filled
    // in by AfxFormatStrings.
    static const std::map<UINT, const char*> table = {
        {AFX_IDS_OPENFILE, "開く"},
        {AFX_IDS_SAVEFILE, "名前を付けて保存"},
        {AFX_IDS_ALLFILTER, "すべてのファイル (*.*)"},
        {AFX_IDS_UNTITLED, "無題"},
        {AFX_IDS_IDLEMESSAGE, "レディ"},
        {AFX_IDP_INVALID_FILENAME, "ファイル名が正しくありません。"},
        {AFX_IDP_FAILED_TO_OPEN_DOC, "ドキュメントを開けませんでした。"},
        {AFX_IDP_FAILED_TO_SAVE_DOC, "ドキュメントを保存できませんでした。"},
        {AFX_IDP_ASK_TO_SAVE, "%1 への変更を保存しますか?"},
        {AFX_IDP_FAILED_TO_CREATE_DOC, "空のドキュメントを作成できませんでした。"},
        {AFX_IDP_FILE_TOO_LARGE, "ファイルが大きすぎて開けません。"},
        {AFX_IDP_FAILED_TO_START_PRINT, "印刷を開始できませんでした。"},
        {AFX_IDP_FAILED_TO_LAUNCH_HELP, "ヘルプを起動できませんでした。"},
        {AFX_IDP_INTERNAL_FAILURE, "内部エラーが発生しました。"},
        {AFX_IDP_COMMAND_FAILURE, "コマンドを実行できませんでした。"},
        {AFX_IDP_FAILED_MEMORY_ALLOC, "メモリが不足しています。"},
        {AFX_IDP_PARSE_INT, "整数を入力してください。"},
        {AFX_IDP_PARSE_REAL, "数値を入力してください。"},
        {AFX_IDP_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。"},
        {AFX_IDP_PARSE_REAL_RANGE, "%1 から %2 までの数値を入力してください。"},
        {AFX_IDP_PARSE_STRING_SIZE, "%1 文字以内で入力してください。"},
        {AFX_IDP_FILE_NONE, "%1 を読み書きできませんでした。"},
        {AFX_IDP_FILE_GENERIC, "%1 にアクセスしている途中でエラーが発生しました。"},
        {AFX_IDS_OK, "OK"},
        {AFX_IDS_CANCEL, "キャンセル"},
    };
    auto it = table.find(nID);
    return it == table.end() ? nullptr : it->second;
}

QString AfxLoadStringQ(UINT nID) {
    // The test is for presence and not for content: a program that defines the string as empty
    // gets the empty string, not the library's text.
    if (const QString* s = Find(S().strings, nID)) return *s;
    if (const char* lib = LibraryString(nID)) return QString::fromUtf8(lib);
    return QString();
}

BOOL AfxHasString(UINT nID) {
    return Find(S().strings, nID) != nullptr || LibraryString(nID) != nullptr;
}

// Replaces %1 to %9 with the arguments in one pass. Inserted text is not searched again, so a "%2"
// inside an argument stays as it is. The work is done on Unicode text, and the result is converted
// to the ANSI form once at the end.
CString AfxFormatStrings(UINT nIDPrompt, const char* const* args, int nArgs) {
    QString t = AfxLoadStringQ(nIDPrompt), r;
    for (int i = 0; i < t.size(); ++i) {
        // "%0" and a "%" before something other than a digit are copied unchanged. One digit is
        // read, so "%10" is the first argument followed by a 0.
        if (t[i] == QLatin1Char('%') && i + 1 < t.size() && t[i + 1].isDigit() &&
            t[i + 1] != QLatin1Char('0')) {
            const int n = t[i + 1].digitValue();
            // A placeholder without an argument, or with a null one, disappears: "%1-%2" with the
            // single argument "a" gives "a-".
            if (n <= nArgs && args[n - 1]) r += QStringFromAnsi(args[n - 1]);
            // Steps over the digit; the loop's own increment then moves on to the character after
            // it.
            ++i;
            continue;
        }
        r += t[i];
    }
    return AnsiFromQString(r);
}

CString AfxFormatString1(UINT nIDPrompt, const char* lpsz1) {
    const char* a[] = {lpsz1};
    return AfxFormatStrings(nIDPrompt, a, 1);
}

CString AfxFormatString2(UINT nIDPrompt, const char* lpsz1, const char* lpsz2) {
    const char* a[] = {lpsz1, lpsz2};
    return AfxFormatStrings(nIDPrompt, a, 2);
}

CString AfxLoadString(UINT nID) {
    return AnsiFromQString(AfxLoadStringQ(nID));
}

// A missing id leaves rString empty and returns FALSE. The return value is what tells it from a
// string defined as empty.
BOOL AfxLoadString(UINT nID, CString& rString) {
    rString = AfxLoadString(nID);
    return AfxHasString(nID);
}

QImage AfxLoadBitmapImage(UINT nID) {
    return LoadPicture("BITMAP", nID);
}

// Does the decoding now so that the next AfxLoadBitmapImage of this id just takes the finished
// image. A second call before that load does nothing.
void AfxDecodeBitmapAhead(UINT nID) {
    const std::pair<QString, UINT> key{QStringLiteral("BITMAP"), nID};
    if (g_ahead.count(key)) return;
    QImage image = LoadPicture("BITMAP", nID);
    // A failed load is not kept, so the real load looks for the picture again.
    if (!image.isNull()) g_ahead.emplace(key, std::move(image));
}

namespace {

// A picture of the scripts as a GDI bitmap: transparent pixels take the colour of the dialogs,
// as a bitmap on a dialog shows them.
HBITMAP LoadScriptBitmap(UINT nID) {
    const QImage image = AfxLoadBitmapImage(nID);
    if (image.isNull()) return nullptr;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The flat image has no alpha channel. It is filled with the dialog colour and the picture is
    // drawn over it, so half-transparent pixels are blended with that colour. The colour is fixed
    // at load time and does not follow a later change of the system colours.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    {
        // The inner block ends the painter before the image is handed on, so that painting on it
        // is finished by then.
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    return CreateBitmapFromImage(flat);
}

// CBitmap::LoadBitmap finds the scripts' pictures from the start.
[[maybe_unused]] const bool g_scriptBitmaps = (SetBitmapResourceLoader(LoadScriptBitmap), true);

} // namespace
// Icons and cursors are decoded from their files at each load, since AfxDecodeBitmapAhead stores
// entries of the type BITMAP alone.
QImage AfxLoadIconImage(UINT nID) {
    return LoadPicture("ICON", nID);
}
QImage AfxLoadCursorImage(UINT nID) {
    return LoadPicture("CURSOR", nID);
}

// Returns the bytes of the file as they are, undecoded. The type may be given in any case, as it
// is brought to the upper case used in the store. An empty result can mean an unknown resource, an
// unreadable file or an empty one.
QByteArray AfxLoadRawResource(const char* type, UINT nID) {
    auto it = S().files.find({QString::fromLatin1(type).toUpper(), nID});
    if (it == S().files.end()) return QByteArray();
    QFile f(it->second);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Tells whether a script lists the resource. The file itself is not checked, so AfxLoadRawResource
// can still come back empty.
BOOL AfxHasRawResource(const char* type, UINT nID) {
    return S().files.count({QString::fromLatin1(type).toUpper(), nID}) != 0;
}

// Uses the same order as Parser::symbol, defines before built-in names, but reports an unknown
// name with FALSE instead of throwing. In that case *pValue is left untouched. pValue may be null
// when the caller just wants to know whether the name exists.
BOOL AfxLookupResourceSymbol(const char* name, long* pValue) {
    const QString n = QString::fromLatin1(name);
    long v = 0;
    if (S().defines.contains(n))
        v = S().defines.value(n);
    else if (Constants().contains(n))
        v = Constants().value(n);
    else
        return FALSE;
    if (pValue) *pValue = v;
    return TRUE;
}
