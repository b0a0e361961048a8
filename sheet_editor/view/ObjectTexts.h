// Texts and command numbers of the sheet view's pictures, figures and embedded objects.
#pragma once
#include "platform/win/WinTypes.h"

enum {
    ID_INSERT_IMAGE_INLINE = 32850,  // 画像ファイル > "行内挿入..."
    ID_INSERT_IMAGE = 32879,         // 画像ファイル > "挿入..."
    ID_OLE_INSERT_NEW = 57856,       // オブジェクト > "行内挿入..."
    ID_INSERT_OBJECT = 32878,        // オブジェクト > "挿入..."
    ID_INSERT_FIGURE_INLINE = 32856, // 図形・グラフ > "行内挿入"
    ID_INSERT_FIGURE = 32877,        // 図形・グラフ > "挿入"
    ID_IMAGE_SIZE = 32971,           // "画像サイズ変更"
    ID_CANCEL_EDIT_CNTR = 32768,     // the cancel key of in-place editing
    ID_OLE_VERB_FIRST = 57872,       // 編集 > "オブジェクト(&O)": the object's verb 0 ...
    ID_OLE_VERB_LAST = 57887,        // ... to verb 15
};

// The picture and object rectangles a new object starts with, in sheet units.
enum { kDefaultObjectSize = 5000 };

// "{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}", the figure editor's document class.
extern const char kFigureClassId[];

inline constexpr WCHAR kImageFilter[] =
    u"イメージファイル (*.bmp;*.jpg;*.png)|*.bmp; *.jpg; *.png|全てのファイル (*.*)|*.*||";
// String 102.
inline constexpr WCHAR kObjectCreateFailed[] = u"ｵﾌﾞｼﾞｪｸﾄの作成に失敗しました。ｼｽﾃﾑ "
                                               u"ﾚｼﾞｽﾄﾘにｵﾌﾞｼﾞｪｸﾄが登録されているか確認してください。";
// A picture file that cannot be read is refused (the path follows).
inline constexpr WCHAR kImageUnreadable[] =
    u"画像ファイルを読み込めませんでした。画像ファイルの形式を確認してください。\n\n";
