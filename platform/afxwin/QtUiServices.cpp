// The UI services on Qt: message boxes, file dialogs, modal loops and the system clipboard.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/Menu.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WndState.h"
#include "platform/imaging/DibImage.h"

#include <cstring>

namespace {

// A registered name in a MIME subtype, which allows no space and few signs: every byte outside
// letters, digits, "-", "_" and "." is written "+XX" in hex, so two names never meet.
QString MimeSubtypeOf(const CString& name) {
    QString out;
    for (int i = 0; i < name.GetLength(); ++i) {
        // "My Data" gives "My+20Data". The "+" is not among the kept signs, so a "+" in a name
        // becomes "+2B" and cannot be taken for an escape. The unsigned cast keeps bytes from 0x80
        // up from going negative.
        const unsigned char c = (unsigned char)name[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.')
            out += QChar(c);
        else
            out += QStringLiteral("+%1").arg((uint)c, 2, 16, QChar('0')).toUpper();
    }
    return out;
}

// A registered format is known by its name, so its MIME type does not depend on the number the
// name was given. A nameless one goes by number: CF_DIB, which is 8, becomes
// "application/x-qm-cf-8". The clipboard methods below all build their types here, so writer and
// readers stay in step.
QString MimeOf(UINT format) {
    CString name = AfxClipboardFormatName(format);
    if (!name.IsEmpty()) return QStringLiteral("application/x-qm-") + MimeSubtypeOf(name);
    return QStringLiteral("application/x-qm-cf-%1").arg(format);
}

// Adds no fields: the methods work from their arguments and Qt's global state, so one shared
// object is enough.
class CQtUiServices : public CUiServices {
public:
    // The button bits of nType pick a row of kinds, and made pairs the buttons created from it
    // with their IDs, which is how the click is turned back into a return value.
    int MessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType) override {
        AfxEnsureQtApplication();
        QMessageBox box(pOwner && pOwner->GetWidget() ? pOwner->GetWidget()->window() : nullptr);
        box.setWindowTitle(QStringFromAnsi(caption));
        box.setText(QStringFromAnsi(text));
        switch (nType & MB_ICONMASK) {
        case MB_ICONHAND:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONASTERISK:
            box.setIcon(QMessageBox::Information);
            break;
        }
        struct B {
            int id;
            const char* text;
            QMessageBox::ButtonRole role;
        };
        static const B ok{IDOK, "OK", QMessageBox::AcceptRole},
            cancel{IDCANCEL, "キャンセル", QMessageBox::RejectRole},
            yes{IDYES, "はい(&Y)", QMessageBox::YesRole}, no{IDNO, "いいえ(&N)", QMessageBox::NoRole},
            retry{IDRETRY, "再試行(&R)", QMessageBox::AcceptRole},
            abort_{IDABORT, "中止(&A)", QMessageBox::RejectRole},
            ignore{IDIGNORE, "無視(&I)", QMessageBox::AcceptRole};
        // The buttons of each MB_ type, in order.
        static const B* const kinds[6][3] = {{&ok, nullptr, nullptr},    {&ok, &cancel, nullptr},
                                             {&abort_, &retry, &ignore}, {&yes, &no, &cancel},
                                             {&yes, &no, nullptr},       {&retry, &cancel, nullptr}};
        // A type above 5 has no row in kinds and becomes a plain OK box, which keeps the index
        // inside the table.
        const UINT kind = (nType & MB_TYPEMASK) <= 5 ? (nType & MB_TYPEMASK) : 0;
        std::vector<std::pair<QPushButton*, int>> made;
        for (const B* b : kinds[kind])
            if (b) made.emplace_back(box.addButton(QString::fromUtf8(b->text), b->role), b->id);
        // MB_DEFBUTTON2 is 0x100, so the shift gives index 1. With fewer buttons than asked for,
        // the last one is taken. Each row starts with a button, so made is not empty and size() -
        // 1 cannot wrap.
        const size_t def = std::min<size_t>((nType & MB_DEFMASK) >> 8, made.size() - 1);
        box.setDefaultButton(made[def].first);
        // Escape and the close box then count as Cancel, or as the sole button: closing an MB_OK
        // box gives IDOK.
        for (auto& m : made)
            if (m.second == IDCANCEL || (made.size() == 1)) box.setEscapeButton(m.first);
        QmArrowWhileAsking arrow;
        box.exec();
        for (auto& m : made)
            if (box.clickedButton() == m.first) return m.second;
        return made.size() == 1 ? made[0].second : IDCANCEL;
    }

    // When BeginModal refuses, the result is -1 and FinishModal is not called, so a window's
    // BeginModal must leave nothing behind for FinishModal to undo.
    INT_PTR RunModal(CModalWindow& window, CWnd* pOwner) override {
        if (!window.BeginModal(pOwner)) return -1;
        INT_PTR r = window.RunModal();
        window.FinishModal();
        return r;
    }

    // Copies the settings of dlg into a Qt dialog and writes back through SetResult only after an
    // accepted choice; on IDCANCEL this method has changed nothing in dlg.
    INT_PTR RunFileDialog(CFileDialog& dlg) override {
        AfxEnsureQtApplication();
        CWnd* owner = dlg.GetOwner();
        QFileDialog fd(owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr);
        fd.setOption(QFileDialog::DontUseNativeDialog);
        const OPENFILENAME& ofn = dlg.m_ofn;
        if (ofn.lpstrTitle) fd.setWindowTitle(QStringFromAnsi(ofn.lpstrTitle));
        fd.setAcceptMode(dlg.m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        if (dlg.m_bOpenFileDialog)
            fd.setFileMode((ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                           : (ofn.Flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile);
        // Qt asks before overwriting unless told not to, the reverse of the OFN_ flag, so the
        // option is set when the flag is absent.
        if (!(ofn.Flags & OFN_OVERWRITEPROMPT)) fd.setOption(QFileDialog::DontConfirmOverwrite);
        QStringList filters;
        for (const auto& f : dlg.GetFilters()) {
            // Qt wants spaces between patterns: "*.txt;*.log" becomes "*.txt *.log".
            QString patterns =
                QString::fromLocal8Bit(f.second.GetString()).replace(QLatin1Char(';'), QLatin1Char(' '));
            // A description that already ends with its patterns is shown as it stands.
            const QString text = QStringFromAnsi(f.first);
            const QString shown = QStringLiteral("(") + patterns + QLatin1Char(')');
            filters << (text.endsWith(shown) ? text : text + QLatin1Char(' ') + shown);
        }
        if (!filters.isEmpty()) {
            fd.setNameFilters(filters);
            // nFilterIndex counts from 1. The value 0 gives -1 here and leaves Qt's own choice of
            // filter.
            int i = (int)ofn.nFilterIndex - 1;
            if (i >= 0 && i < filters.size()) fd.selectNameFilter(filters[i]);
        }
        if (ofn.lpstrDefExt && *ofn.lpstrDefExt) fd.setDefaultSuffix(QString::fromLocal8Bit(ofn.lpstrDefExt));
        if (ofn.lpstrInitialDir) fd.setDirectory(QString::fromLocal8Bit(ofn.lpstrInitialDir));
        // Comes after the folder, so a full path in lpstrFile wins over lpstrInitialDir.
        if (ofn.lpstrFile && *ofn.lpstrFile) fd.selectFile(QString::fromLocal8Bit(ofn.lpstrFile));
        QmArrowWhileAsking arrow;
        if (fd.exec() != QDialog::Accepted) return IDCANCEL;
        std::vector<CString> paths;
        for (const QString& p : fd.selectedFiles()) paths.emplace_back(p.toLocal8Bit().constData());
        if (paths.empty()) return IDCANCEL;
        // Back to counting from 1; a filter not found in the list gives -1 + 1 = 0.
        dlg.SetResult(paths, (DWORD)(filters.indexOf(fd.selectedNameFilter()) + 1));
        return IDOK;
    }

    // The popup is given the address of the local chosen, so it must be deleted before this method
    // returns. The result stays 0 when nothing was chosen.
    UINT TrackPopupMenu(HMENU hMenu, UINT, POINT pt, CWnd* pOwner) override {
        UINT chosen = 0;
        QMenu* menu = QmBuildPopup(hMenu, pOwner, nullptr, &chosen);
        QmArrowWhileAsking arrow;
        menu->exec(QPoint(pt.x, pt.y));
        delete menu;
        return chosen;
    }

    // Stores the exact bytes of an item under its own MIME type, and adds Qt's common text or
    // image form for programs that do not know those types.
    BOOL SetClipboard(const std::vector<CClipboardItem>& items) override {
        AfxEnsureQtApplication();
        auto* mime = new QMimeData;
        bool haveUnicode = false;
        // Looked up before the main loop, so that Unicode text wins over CF_TEXT in whichever
        // order the two come.
        for (const auto& i : items) haveUnicode = haveUnicode || i.nFormat == CF_UNICODETEXT;
        for (const auto& i : items) {
            const QByteArray bytes(reinterpret_cast<const char*>(i.data.data()), (qsizetype)i.data.size());
            if (i.nFormat == CF_UNICODETEXT) {
                QString t = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                               bytes.size() / 2);
                // Cuts at the first NUL, since the block normally carries its terminator and may
                // have spare bytes after it.
                mime->setText(t.left(t.indexOf(QChar(0)) < 0 ? t.size() : t.indexOf(QChar(0))));
            } else if (i.nFormat == CF_TEXT) {
                if (!haveUnicode)
                    mime->setText(
                        QStringFromAnsi(bytes.constData(), (int)strnlen(bytes.constData(), bytes.size())));
            } else if (i.nFormat == CF_DIB) {
                QImage img = DibToImage(i.data.data(), i.data.size());
                if (!img.isNull()) mime->setImageData(img);
            }
            mime->setData(MimeOf(i.nFormat), bytes);
        }
        // The clipboard takes ownership of mime, so it is not deleted here.
        QApplication::clipboard()->setMimeData(mime);
        return TRUE;
    }

    // Prefers the exact bytes stored by SetClipboard and converts Qt's text or image only when
    // they are absent. On FALSE, data is left as it was.
    BOOL GetClipboard(UINT nFormat, std::vector<BYTE>& data) override {
        AfxEnsureQtApplication();
        const QMimeData* m = QApplication::clipboard()->mimeData();
        if (!m) return FALSE;
        QByteArray b;
        if (m->hasFormat(MimeOf(nFormat))) {
            b = m->data(MimeOf(nFormat));
        } else if (nFormat == CF_UNICODETEXT && m->hasText()) {
            QString t = m->text();
            // The extra unit is the terminating zero that utf16() supplies: "ab" gives 6 bytes.
            b = QByteArray(reinterpret_cast<const char*>(t.utf16()), (qsizetype)(t.size() + 1) * 2);
        } else if (nFormat == CF_TEXT && m->hasText()) {
            CString a = AnsiFromQString(m->text());
            b = QByteArray(a.GetString(), a.GetLength() + 1);
        } else if (nFormat == CF_DIB && m->hasImage()) {
            HGLOBAL h = ImageToDib(qvariant_cast<QImage>(m->imageData()), 0);
            if (!h) return FALSE;
            // QByteArray copies the block, so the handle can be unlocked and freed straight away.
            b = QByteArray(static_cast<const char*>(GlobalLock(h)), (qsizetype)GlobalSize(h));
            GlobalUnlock(h);
            GlobalFree(h);
        } else {
            return FALSE;
        }
        data.assign(b.begin(), b.end());
        return TRUE;
    }

    // Makes the same tests as GetClipboard, and the two must be changed together. For CF_DIB, TRUE
    // says that an image is there, not that its conversion will succeed.
    BOOL HasClipboardFormat(UINT nFormat) override {
        AfxEnsureQtApplication();
        const QMimeData* m = QApplication::clipboard()->mimeData();
        if (!m) return FALSE;
        if (m->hasFormat(MimeOf(nFormat))) return TRUE;
        if ((nFormat == CF_TEXT || nFormat == CF_UNICODETEXT) && m->hasText()) return TRUE;
        return nFormat == CF_DIB && m->hasImage();
    }

    std::vector<UINT> GetClipboardFormats() override {
        std::vector<UINT> v;
        // A further standard format is reported only once it is added to this list. The result
        // follows this order, not that of the items put on the clipboard.
        for (UINT f :
             {(UINT)CF_TEXT, (UINT)CF_UNICODETEXT, (UINT)CF_DIB, (UINT)CF_METAFILEPICT, (UINT)CF_ENHMETAFILE})
            if (HasClipboardFormat(f)) v.push_back(f);
        // Registered formats are numbered from 0xC000 up, and the first number without a name ends
        // the search.
        for (UINT f = 0xC000; !AfxClipboardFormatName(f).IsEmpty(); ++f)
            if (HasClipboardFormat(f)) v.push_back(f);
        return v;
    }

    CString GetTempFolder() override {
        QString t = QDir::tempPath();
        // Callers can append a file name directly; the test avoids a double slash.
        if (!t.endsWith(QLatin1Char('/'))) t += QLatin1Char('/');
        return CString(t.toLocal8Bit().constData());
    }
};

} // namespace

// Made on the first call and kept until the program ends; the caller must not delete it.
CUiServices* AfxGetQtUiServices() {
    static CQtUiServices services;
    return &services;
}
