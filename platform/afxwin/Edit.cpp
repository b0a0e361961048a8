/*
 * Builds edit controls on Qt's single-line and plain-text widgets and gives them the messages,
 * limits and byte positions of a Windows edit. CEdit keeps no text itself: its methods cast the
 * attached widget to find which kind it has, and without a fitting widget they do nothing or
 * return a default. Positions pass through AnsiOffsetToIndex on the way in and IndexToAnsiOffset
 * on the way out, because Qt counts UTF-16 units. The widgets hold the limit and the modified
 * flag, and report changes and focus to the parent as EN_ notifications.
 */
#include "platform/afxwin/Edit.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBlock>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/ControlWidgets.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

QmEdit::QmEdit(QWidget* parent, DWORD style) : QmBridged<QLineEdit>(parent) {
    setFrame((style & WS_BORDER) != 0);
    if (style & ES_PASSWORD) setEchoMode(QLineEdit::Password);
    if (style & ES_READONLY) setReadOnly(true);
    setAlignment((style & ES_RIGHT)    ? Qt::AlignRight
                 : (style & ES_CENTER) ? Qt::AlignHCenter
                                       : Qt::AlignLeft);
    // The limit is passed as a function reading m_limit, so SetLimitText can change it without
    // building a new validator.
    setValidator(new QmLimitValidator(
        this, [this]() { return m_limit; }, (style & ES_NUMBER) != 0, this));
    // Qt emits textChanged for changes by the program as well as the user, so the parent is
    // notified of both.
    connect(this, &QLineEdit::textChanged, this, [this]() {
        CWndBridge::NotifyParent(this, EN_UPDATE);
        CWndBridge::NotifyParent(this, EN_CHANGE);
    });
    // textEdited comes only from the user's editing, which is why the modified flag is set here
    // and not in the handler above.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_modified = true;
        const DWORD s = QmStyleOf(this);
        if (s & (ES_UPPERCASE | ES_LOWERCASE)) {
            const QString u = (s & ES_UPPERCASE) ? t.toUpper() : t.toLower();
            if (u != t) {
                const int pos = cursorPosition();
                // setText does not emit textEdited, so this handler does not call itself again. It
                // moves the cursor to the end, hence the saved position.
                setText(u);
                setCursorPosition(pos);
            }
        }
    });
}

void QmEdit::focusInEvent(QFocusEvent* e) {
    // With the focus back, the live selection counts and the remembered one is dropped.
    m_keptStart = -1;
    QLineEdit::focusInEvent(e);
    CWndBridge::NotifyParent(this, EN_SETFOCUS);
}

void QmEdit::focusOutEvent(QFocusEvent* e) {
    // The selection is read before the base handler runs, which may change it. Qt has already
    // moved the focus away by now, so keepSelection accepts the range.
    if (hasSelectedText())
        keepSelection(selectionStart(), (int)selectedText().size());
    else
        m_keptStart = -1;
    QLineEdit::focusOutEvent(e);
    CWndBridge::NotifyParent(this, EN_KILLFOCUS);
}

// Remembers a selection for an edit without the focus. A start of -1 means that none is kept,
// which is also the result for an empty range or a focused edit.
void QmEdit::keepSelection(int start, int length) {
    m_keptStart = hasFocus() || length <= 0 ? -1 : start;
    m_keptLength = length;
}

void QmEdit::restoreKeptSelection() {
    // A selection the widget has at present takes precedence over the remembered one.
    if (m_keptStart < 0 || hasFocus() || hasSelectedText()) return;
    // The range must still fit the text: start 2 with length 5 needs at least 7 characters.
    // Otherwise it is dropped, and either way it is used only once.
    if (m_keptStart + m_keptLength <= (int)text().size()) setSelection(m_keptStart, m_keptLength);
    m_keptStart = -1;
}

void QmEdit::qmSetText(const QString& t) {
    // Text set by the program is not cut to the limit, as on Windows.
    const QValidator* v = validator();
    setValidator(nullptr);
    setText(t);
    setValidator(v);
    m_modified = false;
}

QmMultiEdit::QmMultiEdit(QWidget* parent, DWORD style) : QmBridged<QPlainTextEdit>(parent) {
    if (style & ES_READONLY) setReadOnly(true);
    if (!(style & WS_BORDER)) setFrameStyle(QFrame::NoFrame);
    // A style that scrolls sideways turns wrapping off; otherwise lines wrap at the widget's
    // width.
    setLineWrapMode((style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                            : QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, [this]() {
        if (m_limit > 0) {
            const QString t = toPlainText();
            if (AnsiLength(t) > m_limit) {
                // The change that passed the limit is undone with signals blocked, so that the
                // undo does not re-enter this handler. The parent gets EN_MAXTEXT in place of
                // EN_UPDATE and EN_CHANGE. With a limit of 10, adding a two-byte character to 9
                // bytes gives 11 and is taken back.
                QSignalBlocker block(this);
                undo();
                CWndBridge::NotifyParent(this, EN_MAXTEXT);
                return;
            }
        }
        m_modified = true;
        CWndBridge::NotifyParent(this, EN_UPDATE);
        CWndBridge::NotifyParent(this, EN_CHANGE);
    });
}

QString QmMultiEdit::qmText() const {
    // Lines end with CR LF in an edit's text.
    return toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void QmMultiEdit::qmSetText(const QString& t) {
    QString s = t;
    // The document keeps bare LF between lines; qmText puts the CR back.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(s);
    // Must follow setPlainText, whose textChanged handler has just set the flag.
    m_modified = false;
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_EDIT, nullptr, dwStyle, rect, pParentWnd, nID);
}

// The widget is one kind or the other, so at most one of the casts succeeds.
void CEdit::SetLimitText(UINT nMax) {
    if (auto* e = dynamic_cast<QmEdit*>(GetWidget())) e->m_limit = (int)nMax;
    if (auto* e = dynamic_cast<QmMultiEdit*>(GetWidget())) e->m_limit = (int)nMax;
}

UINT CEdit::GetLimitText() const {
    int limit = 0;
    if (auto* e = dynamic_cast<QmEdit*>(GetWidget())) limit = e->m_limit;
    if (auto* e = dynamic_cast<QmMultiEdit*>(GetWidget())) limit = e->m_limit;
    // A stored limit of zero or less means none and is reported as this large number.
    return limit > 0 ? (UINT)limit : 0x7FFFFFFEu;
}

// Offsets are turned into text indexes first: in "あb", 2 to 3 in bytes becomes 1 to 2 and selects
// the "b". A negative end reaches to the end of the text.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
        const QString t = e->text();
        auto* own = dynamic_cast<QmEdit*>(e);
        if (nStartChar == -1) {
            e->deselect();
            if (own) own->keepSelection(0, 0);
            return;
        }
        const int a = AnsiOffsetToIndex(t, nStartChar);
        const int b = nEndChar < 0 ? (int)t.size() : AnsiOffsetToIndex(t, nEndChar);
        e->setSelection(a, b - a);
        // The range is also remembered for an edit without the focus. A backward range, where b is
        // below a, is stored as its lower end and a positive length.
        if (own) own->keepSelection(std::min(a, b), std::abs(b - a));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        const QString t = m->toPlainText();
        QTextCursor c = m->textCursor();
        // The first call places the anchor and the second moves only the caret, so the text
        // between them is selected.
        c.setPosition(AnsiOffsetToIndex(t, std::max(nStartChar, 0)));
        c.setPosition(nEndChar < 0 ? (int)t.size() : AnsiOffsetToIndex(t, nEndChar), QTextCursor::KeepAnchor);
        m->setTextCursor(c);
    }
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    nStartChar = nEndChar = 0;
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
        // Brings back a selection lost with the focus, so this const method can alter what the
        // widget shows as selected.
        if (auto* own = dynamic_cast<QmEdit*>(e)) own->restoreKeptSelection();
        const QString t = e->text();
        // Without a selection both ends are the caret position.
        int a = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        int b = e->hasSelectedText() ? a + (int)e->selectedText().size() : a;
        nStartChar = IndexToAnsiOffset(t, a);
        nEndChar = IndexToAnsiOffset(t, b);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        const QString t = m->toPlainText();
        QTextCursor c = m->textCursor();
        nStartChar = IndexToAnsiOffset(t, c.selectionStart());
        nEndChar = IndexToAnsiOffset(t, c.selectionEnd());
    }
}

DWORD CEdit::GetSel() const {
    int a, b;
    GetSel(a, b);
    // Each end is cut to 16 bits, so offset 70000 comes back as 4464. Longer texts need the form
    // with two references.
    return (DWORD)MAKELONG((WORD)a, (WORD)b);
}

// Null counts as empty text, which deletes the selection.
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL) {
    const QString t = QStringFromAnsi(lpszNewText ? lpszNewText : "");
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
        // The remembered selection must be live before insert, which replaces whatever is
        // selected.
        if (auto* own = dynamic_cast<QmEdit*>(e)) own->restoreKeptSelection();
        e->insert(t);
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) m->insertPlainText(t);
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget()))
        e->setReadOnly(bReadOnly != 0);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget()))
        m->setReadOnly(bReadOnly != 0);
    else
        return FALSE;
    // Keeps the window style in step with the widget: the first argument is removed, the second
    // added.
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    return TRUE;
}

void CEdit::SetPasswordChar(char ch) {
    // The character only switches hiding on or off; its value is not used for display.
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget()))
        e->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

BOOL CEdit::GetModify() const {
    if (auto* e = dynamic_cast<QmEdit*>(GetWidget())) return e->m_modified;
    if (auto* e = dynamic_cast<QmMultiEdit*>(GetWidget())) return e->m_modified;
    return FALSE;
}

void CEdit::SetModify(BOOL bModified) {
    if (auto* e = dynamic_cast<QmEdit*>(GetWidget())) e->m_modified = bModified != 0;
    if (auto* e = dynamic_cast<QmMultiEdit*>(GetWidget())) e->m_modified = bModified != 0;
}

BOOL CEdit::CanUndo() const {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) return e->isUndoAvailable();
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) return m->document()->isUndoAvailable();
    return FALSE;
}

BOOL CEdit::Undo() {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget()))
        e->undo();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget()))
        m->undo();
    else
        return FALSE;
    return TRUE;
}

void CEdit::EmptyUndoBuffer() {
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) m->document()->clearUndoRedoStacks();
}

void CEdit::Clear() {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) e->del();
    // textCursor returns a copy, but removing text through it edits the widget's own document.
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) m->textCursor().removeSelectedText();
}

void CEdit::Copy() {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) e->copy();
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) m->copy();
}

void CEdit::Cut() {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) e->cut();
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) m->cut();
}

void CEdit::Paste() {
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) e->paste();
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) m->paste();
}

int CEdit::GetLineCount() const {
    // Counts paragraphs, so a line wrapped on screen is still one. GetLine and LineFromChar number
    // lines the same way.
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget())) return m->document()->blockCount();
    return 1;
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
    QString line;
    if (auto* m = qobject_cast<QPlainTextEdit*>(GetWidget()))
        line = m->document()->findBlockByNumber(nIndex).text();
    else if (auto* e = qobject_cast<QLineEdit*>(GetWidget()); e && nIndex == 0)
        line = e->text();
    CString a = AnsiFromQString(line);
    const int n = std::min(a.GetLength(), nMaxLength);
    if (lpszBuffer && n > 0) std::memcpy(lpszBuffer, a.GetString(), (size_t)n);
    return n; // not terminated, as EM_GETLINE
}

int CEdit::LineFromChar(int nIndex) const {
    auto* m = qobject_cast<QPlainTextEdit*>(GetWidget());
    if (!m) return 0;
    const QString t = m->toPlainText();
    // A negative index asks for the line of the caret.
    const int pos = nIndex < 0 ? m->textCursor().position() : AnsiOffsetToIndex(t, nIndex);
    return m->document()->findBlock(pos).blockNumber();
}
