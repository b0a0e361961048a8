// The sheet view's own texts and resource numbers.
#pragma once
#include "platform/afx/String.h"
#include "platform/win/WinTypes.h"

inline constexpr WCHAR kBitmapFailed[] =
    u"描画用ビットマップの作成に失敗しました。\n\nディスプレイの解像度または色数を減らして下さい。";
// String resources 254 and 255.
inline constexpr WCHAR kNoUnicodeIme[] = u"現在ご使用の日本語入力環境では、ユニコードが使用できません。\n\nＭ"
                                         u"Ｓ－ＩＭＥ９８以上などの日本語入力機能"
                                         u"に切り替えると使用可能になります。";
inline constexpr WCHAR kNoVerticalIme[] = u"現在ご使用の日本語入力環境では、変換中の文字を縦書き表示できませ"
                                          u"ん。\n\nＭＳ－ＩＭＥ９８以上などの日本語入"
                                          u"力機能に切り替えると使用可能になります。";
// The status pane: the page number in three places, then this.
inline constexpr WCHAR kPageWord[] = u"ページ"; // after the number, "%3d"

// The cursor over the client area in vertical writing.
enum { kVerticalBeamCursor = 352 };

// The input method's properties the view asks for (ImmGetProperty), with their Windows values;
// the input-method layer may define them first.
#ifndef IGP_PROPERTY
#define IGP_PROPERTY 0x00000004
#endif
#ifndef IGP_UI
#define IGP_UI 0x00000010
#endif
#ifndef IME_PROP_UNICODE
#define IME_PROP_UNICODE 0x00080000
#endif
#ifndef UI_CAP_2700
#define UI_CAP_2700 0x00000001
#endif
#ifndef UI_CAP_ROT90
#define UI_CAP_ROT90 0x00000002
#endif
#ifndef UI_CAP_ROTANY
#define UI_CAP_ROTANY 0x00000004
#endif

// A text of the view in the system code page.
CString ViewText(const WCHAR* text);
