// Commands, controls and texts of the sheet view's formula, table, score, furigana, format-bar
// and re-search commands.
#pragma once
#include "platform/win/WinTypes.h"

enum {
    // Math mode and the formula templates.
    ID_MATH_MODE = 252, // "数式　（開始・終了）", Alt+M
    ID_MATH_BRACKET_FIRST = 159,
    ID_MATH_BRACKET_LAST = 179,
    ID_MATH_FRACTION_FIRST = 180,
    ID_MATH_FRACTION_LAST = 182,
    ID_MATH_RADICAL_FIRST = 183,
    ID_MATH_RADICAL_LAST = 184,
    ID_MATH_DIVISION_FIRST = 185,
    ID_MATH_DIVISION_LAST = 187,
    ID_MATH_SCRIPT_FIRST = 191,
    ID_MATH_SCRIPT_LAST = 200,
    ID_MATH_DECORATION_FIRST = 201,
    ID_MATH_DECORATION_LAST = 207,
    ID_MATH_SUM_FIRST = 208,
    ID_MATH_SUM_LAST = 213,
    ID_MATH_INTEGRAL_FIRST = 214,
    ID_MATH_INTEGRAL_LAST = 218,
    ID_MATH_LIMIT_FIRST = 219,
    ID_MATH_LIMIT_LAST = 220,
    ID_MATH_TRIG_FIRST = 221,
    ID_MATH_TRIG_LAST = 228,
    ID_MATH_MATRIX_FIRST = 229,
    ID_MATH_MATRIX_LAST = 236,
    ID_MATH_ARROW_FIRST = 237,
    ID_MATH_ARROW_LAST = 249,
    ID_MATH_PICKER_FIRST = 250, // the toolbar's first picker group: nothing
    ID_MATH_PICKER_LAST = 251,
    ID_MATH_COMBINATION_FIRST = 391,
    ID_MATH_COMBINATION_LAST = 393,
    ID_MATH_EQUATION_FIRST = 431,
    ID_MATH_EQUATION_LAST = 432,

    // Tables, select all and scores.
    ID_INSERT_TABLE = 32882,   // "表組み　挿入..."
    ID_TABLE_FORMAT = 32917,   // "表書式..."
    ID_SELECT_ALL = 32997,     // "すべて選択(&L)\tCtrl+A"
    ID_SCORE_SETTINGS = 32900, // "配点　設定..."

    // Furigana.
    ID_FURIGANA_ADD = 32970,    // "ふりがな"
    ID_FURIGANA_DELETE = 32990, // "ふりがな削除"

    // The format bar's boxes and the font command.
    ID_FORMAT_FONT_NAME = 32777,
    ID_FORMAT_FONT_SIZE = 32778,
    FORMAT_NOTIFY_ENTER = 0x401,    // Enter in a box of the bar
    FORMAT_NOTIFY_SYNC = 0x402,     // the bar's idle update asks for the caret's format
    ID_FORMAT_FONT = 33009,         // "フォント..."
    IDS_FONT_SHEET_CAPTION = 32793, // "フォント"

    // Re-search.
    ID_QUESTION_RESEARCH = 32884, // "問題追加・再検索"
};

inline constexpr WCHAR kGaijiFromPalette[] = u"外字を入力する際は、外字パレットを使用して下さい。";
inline constexpr WCHAR kBadNumber[] = u"数値が正しくありません。";
inline constexpr WCHAR kSearchSaveFailed[] = u"検索処理中にエラーが発生しました。\n\n保存できません。\n";
inline constexpr WCHAR kSearchFailed[] = u"検索処理でエラーが発生しました。";
