// Commands of the sheet view that change the question structure, the character and paragraph
// format, in-text answers, page breaks, underline serial numbers and question numbers.
#pragma once

enum {
    // Questions and text boxes.
    ID_INSERT_BIG_QUESTION = 32893,   // "新規大問挿入"
    ID_INSERT_SMALL_QUESTION = 32894, // "新規小問挿入"
    ID_MOVE_QUESTION_BEFORE = 32895,  // "問題を前に"
    ID_MOVE_QUESTION_AFTER = 32896,   // "問題を後に"
    ID_DELETE_BIG_QUESTION = 32897,   // "大問削除"
    ID_DELETE_SMALL_QUESTION = 32898, // "小問削除"
    ID_INSERT_TEXT_BOX = 32903,       // "テキストボックス"
    ID_DELETE_FIELD = 32931,          // "フィールド削除"
    ID_FIELD_LEFT = 32928,            // "左に" ("上に" in vertical writing)
    ID_FIELD_RIGHT = 32929,           // "右に" ("下に" in vertical writing)
    ID_FIELD_SIZE = 32930,            // "フィールドサイズ変更"

    // Character styles (toggles).
    ID_FORMAT_BOLD = 32787,        // "太字"
    ID_FORMAT_ITALIC = 32788,      // "斜体"
    ID_FORMAT_CONDENSED = 32854,   // "長体"
    ID_FORMAT_EXPANDED = 32853,    // "平体"
    ID_FORMAT_SUBSCRIPT = 32861,   // "下付"
    ID_FORMAT_SUPERSCRIPT = 32860, // "上付"
    // The frame's dropdown buttons, which the view checks.
    ID_UNDERLINE_BUTTON = 32789,  // "下線"
    ID_STRIKEOUT_BUTTON = 32855,  // "取消線"
    ID_FRAME_LINE_BUTTON = 32858, // "囲み線"
    // The pickers' ranges.
    ID_UNDERLINE_FIRST = 32937, // "下線なし" .. "下線波線"
    ID_UNDERLINE_LAST = 32945,
    ID_STRIKEOUT_FIRST = 32946, // "打消なし" .. "打消波線"
    ID_STRIKEOUT_LAST = 32954,
    ID_FRAME_LINE_FIRST = 32955, // "枠線なし" .. the wavy frame line
    ID_FRAME_LINE_LAST = 32963,
    ID_TEXT_COLOR_FIRST = 32818, // menu "色", Black .. Aqua
    ID_TEXT_COLOR_LAST = 32833,
    ID_BACK_COLOR_FIRST = 32800, // "背景色", Black .. Aqua
    ID_BACK_COLOR_LAST = 32815,
    ID_SHADING_FIRST = 32863, // "ハッチ": "なし" .. "垂直"
    ID_SHADING_LAST = 32869,

    // Paragraph alignment.
    ID_ALIGN_LEFT = 377,       // "左寄せ" ("上寄せ" in vertical writing)
    ID_ALIGN_RIGHT = 378,      // "右寄せ" ("下寄せ" in vertical writing)
    ID_ALIGN_TOP = 379,        // "上寄せ"
    ID_ALIGN_BOTTOM = 380,     // "下寄せ"
    ID_ALIGN_DISTRIBUTE = 381, // "均等割付"
    ID_ALIGN_CENTER = 382,     // "中央寄せ"
    ID_ALIGN_JUSTIFY = 383,    // "両端揃え"
    ID_BULLETS = 387,          // "箇条書き"

    // In-text answers.
    ID_SHOW_INLINE_ANSWERS = 32881,   // "文中解答　表示・非表示"
    ID_INLINE_ANSWER = 32880,         // "文中解答　（開始・終了）"
    ID_BRACKET_CONVERT = 32991,       // "（　）変換"
    ID_RELEASE_INLINE_ANSWER = 32901, // "文中解答解除"

    // Page breaks and underline serial numbers.
    ID_INSERT_PAGE_BREAK = 32904,              // "改ページ"
    ID_DELETE_PAGE_BREAK = 32934,              // "改ページ削除"
    ID_INSERT_UNDERLINE_NUMBER = 32899,        // "下線連番挿入"
    ID_RELEASE_UNDERLINE_NUMBER = 32994,       // "下線連番解除"
    ID_UNDERLINE_NUMBER_SETTINGS = 33003,      // "下線連番設定..." of the context menus
    ID_UNDERLINE_NUMBER_SETTINGS_MENU = 32993, // "下線連番設定..." of the "書式(&O)" menu

    // Question numbers.
    ID_INSERT_BIG_NUMBER = 32875,      // "大問番号　挿入"
    ID_INSERT_SMALL_NUMBER = 32876,    // "小問番号　挿入"
    ID_QUESTION_NUMBER_FORMAT = 32918, // "問番号書式..."
};
