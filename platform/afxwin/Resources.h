// The program's resources in text form: string tables, dialog templates, menus, accelerators,
// toolbars, pictures and raw resources of other types, written in the resource-script syntax:
//
//     #define IDC_NAME 1001
//     STRINGTABLE
//     BEGIN
//         101 "OLE の初期化に失敗しました。"
//     END
//     100 DIALOGEX 0, 0, 257, 55
//     STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//     CAPTION "バージョン情報"
//     FONT 9, "ＭＳ Ｐゴシック"
//     BEGIN
//         DEFPUSHBUTTON "OK", IDOK, 200, 7, 50, 14
//     END
//     143 BITMAP "splash.xpm"
//
// Files are UTF-8. Every "*.rc" file compiled into the program under the Qt resource folder
// ":/qm" is read at first use (qm_add_resources in CMake puts a folder there); pictures and
// raw files are named relative to their script. Tests may add script text directly.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/afx/String.h"
#include "platform/afxwin/WinUser.h"

#include <vector>

struct CDialogItemTemplate {
    QString cls;  // the window class ("Button", "Edit", "Static", "ComboBox", ...)
    QString text; // the text; for pictures the resource name when textIsId
    bool textIsId = false;
    int id = -1;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct CDialogTemplate {
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    QString caption;
    QString fontFace; // empty: the system's dialog font
    int pointSize = 9;
    int weight = 400;
    bool italic = false;
    std::vector<CDialogItemTemplate> items;
};

// Menu item flags of the script.
#define QM_MENU_CHECKED 0x0008
#define QM_MENU_GRAYED 0x0001
#define QM_MENU_INACTIVE 0x0002
#define QM_MENU_MENUBREAK 0x0040
#define QM_MENU_MENUBARBREAK 0x0020
#define QM_MENU_HELP 0x4000

struct CMenuTemplateItem {
    QString text;
    UINT id = 0;
    bool popup = false;
    bool separator = false;
    UINT flags = 0;
    std::vector<CMenuTemplateItem> children;
};
struct CMenuTemplate {
    UINT id = 0;
    std::vector<CMenuTemplateItem> items;
};

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
struct CAcceleratorTemplate {
    UINT id = 0;
    std::vector<ACCEL> entries;
};

struct CToolBarTemplate {
    UINT id = 0;
    int cx = 16, cy = 15;
    std::vector<UINT> buttons; // 0: separator
};

// Adds script text (UTF-8). Pictures and files it names are looked up relative to baseDir.
// FALSE with a message naming the line when the text cannot be read; nothing is added then.
BOOL AfxAddResourceText(const char* utf8, const char* baseDir = nullptr, CString* pError = nullptr);
// Drops what was added by text and reads the compiled-in scripts again (for tests).
void AfxResetResources();
// Qt's resource tree is one per process, so a library with its own copy of this layer reads
// only its own folder, and its host skips that folder. The root is a folder of ":/qm" (all of
// it by default); skip names a folder of the root to leave out (null: none). Changing either
// reads the scripts again.
void AfxSetResourceRoot(const char* lpszRoot, const char* lpszSkip);

const CDialogTemplate* AfxFindDialogTemplate(UINT nID);
const CMenuTemplate* AfxFindMenuTemplate(UINT nID);
const CAcceleratorTemplate* AfxFindAcceleratorTemplate(UINT nID);
const CToolBarTemplate* AfxFindToolBarTemplate(UINT nID);
// A string of the string table (empty when missing).
CString AfxLoadString(UINT nID);
BOOL AfxLoadString(UINT nID, CString& rString);
QString AfxLoadStringQ(UINT nID);
BOOL AfxHasString(UINT nID);
// Pictures by id (null images when missing).
QImage AfxLoadBitmapImage(UINT nID);
// Decodes the picture now, where a program has time to spare; its next load takes it.
void AfxDecodeBitmapAhead(UINT nID);
QImage AfxLoadIconImage(UINT nID);
QImage AfxLoadCursorImage(UINT nID);
// The bytes of a resource of another type ("TEXT", ...); empty when missing.
QByteArray AfxLoadRawResource(const char* type, UINT nID);
BOOL AfxHasRawResource(const char* type, UINT nID);
// The value of a name of the scripts' #define lines or of the layer's constants.
BOOL AfxLookupResourceSymbol(const char* name, long* pValue);
