/*
 * Starts the formula server, moves its settings between profile and memory, and takes it down
 * again. NessikInitInstance settles locale, names, message output and settings before it creates
 * the document and connects the session; Run then serves the session and ends through
 * ExitInstance. The settings live in two places: the shared default fonts, reached through the
 * kGroups table, and the members m_Bango and m_Underline. The view holds static pointers to those
 * members and a save callback, which ExitInstance clears before it drops the session and the
 * document.
 */
#include "formula_editor/app/NessikApp.h"

#include "formula_editor/frame/MainFrm.h"
#include "formula_editor/view/NessikView.h"
#include "gui/ImmContextProvider.h"
#include "model/draw/Ime.h"

#include "model/core/Units.h"
#include "model/core/Utilities.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/draw/GdiResourceSet.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/UiServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

IMPLEMENT_DYNAMIC(CNessikApp, CWinApp)

namespace {

const char kFont[] = "Settings\\Font";
const char kBango[] = "Settings\\Bango";
const char kTimes[] = "Times New Roman";
const char kPMincho[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"; // ＭＳ Ｐ明朝
const char kMincho[] = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";          // ＭＳ 明朝
const UINT kIdOleFailed = 100;
const int kRecentFiles = 10;

// ReadBinary accepts a value of the exact size alone, so a change in the size of LOGFONTA would
// make every font already stored count as absent.
static_assert(sizeof(LOGFONTA) == 60, "a stored font is 60 bytes");

// The three formula font groups of the shared default-font table.
struct MathFontGroup {
    // The first three are entry names under kFont; face and defaultItalic are what LoadSettings
    // falls back on when the profile has no value.
    const char* font;
    const char* italic;
    const char* height;
    const char* face;
    int defaultItalic;
    void (*getFont)(LOGFONTA*);
    void (*setFont)(const LOGFONTA*);
    int (*getItalic)();
    void (*setItalic)(int);
    int (*getSize)();
    void (*setSize)(int);
};

const MathFontGroup kGroups[] = {
    {"MathDefault", "MathItalic", "MathHeight", kTimes, 1, GetMathFont, SetMathFont, GetMathFontItalic,
     SetMathFontItalic, GetMathFontSize, SetMathFontSize},
    {"MathNumericDefault", "MathNumericItalic", "MathNumericHeight", kTimes, 0, GetMathNumericFont,
     SetMathNumericFont, GetMathNumericFontItalic, SetMathNumericFontItalic, GetMathNumericFontSize,
     SetMathNumericFontSize},
    {"MathOperatorDefault", "MathOperatorItalic", "MathOperatorHeight", kPMincho, 0, GetMathOperatorFont,
     SetMathOperatorFont, GetMathOperatorFontItalic, SetMathOperatorFontItalic, GetMathOperatorFontSize,
     SetMathOperatorFontSize},
};

// A binary value of exactly this size; any other size counts as absent.
bool ReadBinary(CWinApp& app, const char* section, const char* entry, void* out, UINT size) {
    LPBYTE data = nullptr;
    UINT bytes = 0;
    if (!app.GetProfileBinary(section, entry, &data, &bytes)) return false;
    // The profile call hands over a new[] buffer. Taking it before the size check frees it on the
    // mismatch path too.
    std::unique_ptr<BYTE[]> owned(data);
    if (!data || bytes != size) return false;
    std::memcpy(out, data, size);
    return true;
}

// Four bytes, little-endian, as the profile has always held them.
void WriteInt(CWinApp& app, const char* section, const char* entry, int value) {
    // 371 is 0x0173 and becomes 73 01 00 00; -1 becomes four FF bytes.
    BYTE b[4] = {(BYTE)value, (BYTE)(value >> 8), (BYTE)(value >> 16), (BYTE)(value >> 24)};
    app.WriteProfileBinary(section, entry, b, sizeof b);
}

bool ReadInt(CWinApp& app, const char* section, const char* entry, int* value) {
    BYTE b[4];
    // A missing or odd-sized entry leaves *value alone, so the caller puts its default there
    // first.
    if (!ReadBinary(app, section, entry, b, sizeof b)) return false;
    *value = (int)((DWORD)b[0] | (DWORD)b[1] << 8 | (DWORD)b[2] << 16 | (DWORD)b[3] << 24);
    return true;
}

} // namespace

CNessikApp::CNessikApp() : CWinApp(nullptr), m_strCaption(CStringW(u"数式エディタ").GetAnsi()) {
    // These values hold until LoadSettings runs. Face and size stay even then if no numbering font
    // is stored, while m_fixedNumber becomes 0, not -1, when its entry is missing.
    m_Bango.m_fixedNumber = -1;
    m_Bango.m_type = 1;
    m_Bango.SetFace(kMincho);
    m_Bango.m_size = PointsToUnits(5, 0);
    m_Bango.m_text.Empty();
    m_Underline = CDecorationAttr();
    // The profile holds just the underline's kind and width; LoadSettings leaves the other fields
    // as they are set here.
    m_Underline.m_first = m_Underline.m_letterSpacing = m_Underline.m_third = 0;
    m_Underline.m_lineThroughWidth = m_Underline.m_lineThroughKind = 0;
    m_Underline.m_underlineWidth = 1;
    m_Underline.m_underlineKind = 1;
}

CNessikApp::~CNessikApp() {
    // The session was given the document as a bare pointer, so it has to go first.
    m_pSession.reset();
    m_pDoc.reset();
}

BOOL CNessikApp::IsServerStart(int argc, char** argv) {
    return COleServerSession::IsEmbeddingStart(argc, argv);
}

BOOL CNessikApp::NessikInitInstance() {
    // Dates in Japan time; numbers in the C locale whatever the user's.
    std::setlocale(LC_NUMERIC, "C");
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    IsSupportedWindows();

    TakeNamesFromResources();
    CCommandLineInfo cmd;
    ParseCommandLine(cmd);
    if (!cmd.m_bRunEmbedded) return FALSE;
    // Without a desktop nobody could answer a message box: messages go to standard error.
    if (QGuiApplication::platformName() == "offscreen" && AfxGetUiServices() == AfxGetQtUiServices())
        AfxSetUiServices(&m_ConsoleUi);

    // The message service must be chosen before this point, as this is the first message that can
    // appear.
    if (!COleServerSession::HasContainerSocket(m_argc, m_argv)) {
        AfxMessageBox(kIdOleFailed, MB_OK, 0);
        return FALSE;
    }
    CreateGdiResources();
    // The profile calls work under this key, so it is set before LoadSettings makes the first
    // read.
    SetRegistryKey("Orvane Pellomark");
    LoadSettings();
    LoadStdProfileSettings(kRecentFiles);
    m_strHelpFile = AfxGetModuleFolder() + "Nessik.html";

    // The frame and the view come with the first show; until then the document serves alone.
    SetImeContextProvider(GetImmContextProvider());
    // The callback captures this and sits in a static of the view, so it must be cleared before
    // the application object goes.
    CNessikView::s_saveSettings = [this] { SaveSettings(); };
    // The view gets the members themselves, not copies: a change made through these pointers is
    // what SaveSettings writes.
    CNessikView::s_pNumberFormat = &m_Bango;
    CNessikView::s_pNumberUnderline = &m_Underline;
    m_pDoc.reset(new CNessikDoc);
    m_pDoc->m_pfnShowWindow = &CMainFrame::ShowFor;
    m_pSession.reset(new COleServerSession);
    if (!m_pSession->Connect(m_argc, m_argv, CLSID_NessikDocument, m_pDoc.get())) {
        m_pSession.reset();
        AfxMessageBox(kIdOleFailed, MB_OK, 0);
        return FALSE;
    }
    m_pSession->AttachToEventLoop();
    return TRUE;
}

int CNessikApp::Run() {
    // Without a session there is nothing to wait for, and Run goes straight to the cleanup.
    if (m_pSession) m_pSession->RunEventLoop();
    return ExitInstance();
}

int CNessikApp::ExitInstance() {
    // The window goes first, while its document, the settings and the save callback still exist,
    // so its closing cannot meet a cleared pointer.
    if (CMainFrame* frame = CMainFrame::FrameOf(m_pDoc.get())) frame->DestroyWindow();
    CNessikView::s_saveSettings = nullptr;
    CNessikView::s_pNumberFormat = nullptr;
    CNessikView::s_pNumberUnderline = nullptr;
    SetImeContextProvider(nullptr);
    m_pSession.reset();
    m_pDoc.reset();
    return 0;
}

// Both arguments are ignored, and nothing opens when the page is not there.
void CNessikApp::WinHelp(DWORD_PTR, UINT) {
    const QString file = QString::fromLocal8Bit(m_strHelpFile.GetString());
    if (!m_strHelpFile.IsEmpty() && QFileInfo(file).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// The application's name, and with it the profile's, is string 57344, not the program's file
// name.
void CNessikApp::TakeNamesFromResources() {
    CString name = AfxLoadString(57344);
    if (name.IsEmpty()) name = "Nessik";
    // Both strings are held as strdup copies and released with free. An equal name is kept, so the
    // repeated calls from LoadSettings and SaveSettings leave the pointers as they are.
    for (LPCTSTR* p : {&m_pszAppName, &m_pszProfileName}) {
        if (*p && name == *p) continue;
        std::free((void*)*p);
        *p = strdup(name.GetString());
    }
}

void CNessikApp::LoadSettings() {
    TakeNamesFromResources();
    for (const MathFontGroup& g : kGroups) {
        LOGFONTA lf{};
        // The font comes from the profile, else from an installed font of the group's face, else
        // from a blank LOGFONTA that carries the face name alone.
        if (!ReadBinary(*this, kFont, g.font, &lf, sizeof lf)) {
            if (!FindInstalledFont(g.face, &lf)) {
                std::memset(&lf, 0, sizeof lf);
                std::strncpy(lf.lfFaceName, g.face, LF_FACESIZE - 1);
            }
            // A negative height asks GDI for the character height rather than the cell height;
            // width 0 lets it pick the width to match.
            lf.lfHeight = -PointsToUnits(10, 5);
            lf.lfWidth = 0;
        }
        // Stored bytes may fill the whole name field, so the terminator is forced before the name
        // is used as a string.
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        g.setFont(&lf);
        // Italic and height have entries of their own and can be missing singly: without its entry
        // MathItalic gives 1, MathNumericItalic 0.
        int italic = g.defaultItalic, height = PointsToUnits(10, 5);
        ReadInt(*this, kFont, g.italic, &italic);
        ReadInt(*this, kFont, g.height, &height);
        g.setItalic(italic);
        g.setSize(height);
    }
    m_Bango.m_type = (int)GetProfileInt(kBango, "Type", 1);
    LOGFONTA lf{};
    // Of the stored numbering font just the height and the face are used.
    if (ReadBinary(*this, kBango, "Font", &lf, sizeof lf)) {
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        m_Bango.m_size = lf.lfHeight;
        m_Bango.SetFace(lf.lfFaceName);
    }
    m_Bango.m_fixedNumber = (int)GetProfileInt(kBango, "Force", 0);
    m_Bango.m_text = CStringW(GetProfileString(kBango, "String", "").GetString());
    m_Underline.m_underlineKind = (int)GetProfileInt(kBango, "UnderlineStyle", 1);
    m_Underline.m_underlineWidth = (int)GetProfileInt(kBango, "UnderlineWidth", 1);
}

void CNessikApp::SaveSettings() {
    TakeNamesFromResources();
    for (const MathFontGroup& g : kGroups) {
        LOGFONTA lf{};
        g.getFont(&lf);
        WriteProfileBinary(kFont, g.font, reinterpret_cast<LPBYTE>(&lf), sizeof lf);
        WriteInt(*this, kFont, g.italic, g.getItalic());
        WriteInt(*this, kFont, g.height, g.getSize());
    }
    WriteProfileInt(kBango, "Type", m_Bango.m_type);
    LOGFONTA lf;
    // All 60 bytes go to the profile, so the fields that are not set below are stored as zeros.
    std::memset(&lf, 0, sizeof lf);
    // The size keeps its sign here, unlike the negated heights of the formula fonts, because
    // LoadSettings takes it back unchanged.
    lf.lfHeight = m_Bango.m_size;
    // At most LF_FACESIZE - 1 bytes are copied, which leaves the last byte zero from the memset as
    // terminator.
    std::memcpy(lf.lfFaceName, m_Bango.m_face, std::min<size_t>(sizeof m_Bango.m_face, LF_FACESIZE - 1));
    WriteProfileBinary(kBango, "Font", reinterpret_cast<LPBYTE>(&lf), sizeof lf);
    WriteProfileInt(kBango, "Force", m_Bango.m_fixedNumber);
    WriteProfileString(kBango, "String", m_Bango.m_text.GetAnsi());
    WriteProfileInt(kBango, "UnderlineStyle", m_Underline.m_underlineKind);
    WriteProfileInt(kBango, "UnderlineWidth", m_Underline.m_underlineWidth);
}
