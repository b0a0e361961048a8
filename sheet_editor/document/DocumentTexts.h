// The document's own message texts.
#pragma once
#include "platform/win/WinTypes.h"

// The caption of the program's own message boxes.
inline constexpr WCHAR kAppCaption[] = u"Lumvik　数学 - 問題作成エディタ";

inline constexpr WCHAR kNewSheetFailed[] = u"空のプリント作成に失敗しました。";
inline constexpr WCHAR kReadFailed[] = u"ファイルの読込に失敗しました。";
inline constexpr WCHAR kSaveFailed[] = u"ファイルの保存に失敗しました。";
inline constexpr WCHAR kOverflowingTable[] = u"はみ出す表組みがあります。よろしいですか？";
inline constexpr WCHAR kOverflowCaption[] = u"確認";
inline constexpr WCHAR kTwoColumnNameField[] =
    u"２段組が設定されたデータを変換する場合、記名欄のデータは損なわれます。";

// The other formats whose converters are not part of this build yet.
inline constexpr WCHAR kHtmlNotAvailable[] = u"HTML形式での保存は、このバージョンではまだ使えません。";
inline constexpr WCHAR kTextNotAvailable[] = u"テキスト形式での保存は、このバージョンではまだ使えません。";
inline constexpr WCHAR kWordNotAvailable[] = u"Word形式での保存は、このバージョンではまだ使えません。";
inline constexpr WCHAR kIchitaroNotAvailable[] = u"一太郎形式での保存は、このバージョンではまだ使えません。";

// Texts of the save dialogs.
inline constexpr WCHAR kSaveCopyTitle[] = u"コピーを保存";
inline constexpr char kUntitledFile[] = "無題"; // file-system bytes
inline constexpr char kDefaultExtension[] = "qmd";
