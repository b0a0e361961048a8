// The main frame's resources as the window layer reads them: the menu with the commands this
// build removes, the accelerators, the toolbar button lists and the prompts of the buttons.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <set>
#include <string>

namespace {

const std::set<UINT> kRemoved = {57640, 32885, 32921, 32935, 32976, 32977, 32978, 32979,
                                 32980, 32981, 32982, 32983, 383,   387,   32910};

// One line per item: "id text", "—" for a separator, "[text]" for a popup, nested by two spaces.
void Render(const std::vector<CMenuTemplateItem>& items, int depth, bool trimmed, std::string& out) {
    for (const CMenuTemplateItem& it : items) {
        if (trimmed && !it.popup && !it.separator && kRemoved.count(it.id)) continue;
        if (trimmed && it.popup && it.text == QString::fromUtf8("訓点(&K)")) continue;
        out += std::string((size_t)depth * 2, ' ');
        if (it.separator)
            out += "—";
        else if (it.popup)
            out += "[" + it.text.toStdString() + "]";
        else
            out += std::to_string(it.id) + " " + it.text.toStdString();
        out += "\n";
        if (it.popup) Render(it.children, depth + 1, trimmed, out);
    }
}

TEST_F(AfxTest, TheMenuHoldsTheBuildsCommandsOnceTheRemovedOnesGo) {
    const CMenuTemplate* menu = AfxFindMenuTemplate(128);
    ASSERT_NE(menu, nullptr);
    std::string shown;
    Render(menu->items, 0, true, shown);
    EXPECT_EQ(shown, R"([ファイル(&F)]
  57600 新規作成(&N)	Ctrl+N
  57601 開く(&O)...	Ctrl+O
  57603 上書き保存(&S)	Ctrl+S
  57604 名前を付けて保存(&A)...
  [その他の形式で保存]
    32996 HTML形式で保存(&G)...
    33004 Word形式で保存...
    461 一太郎形式で保存...
  —
  57605 ページ設定(&U)...
  57607 印刷(&P)...	Ctrl+P
  57609 印刷プレビュー(&V)
  57606 プリンタの設定(&R)...
  —
  57616 最近使ったファイル
  —
  57665 終了(&X)
[編集(&E)]
  57643 元に戻す(&U)	Ctrl+Z
  57644 やり直し(&R)	Ctrl+Y
  —
  57635 切り取り(&T)	Ctrl+X
  57634 コピー(&C)	Ctrl+C
  57637 貼り付け(&P)	Ctrl+V
  [標準コピー]
    32992 テキスト標準コピー
    33001 オブジェクト標準コピー
  —
  57632 クリア(&A)	Del
  32997 すべて選択(&L)	Ctrl+A
  —
  57872 オブジェクト(&O)
[表示(&V)]
  32889 表示倍率...
  33002 改行文字
  —
  [ツールバー]
    59392 標準(&T)
    32775 書式ﾊﾞｰ(&F)
    32890 フィールド(&F)
    32776 数式(&M)
    59393 ステータスバー(&S)
[問題(&T)]
  32884 問題追加・再検索
  —
  32893 新規大問挿入
  32894 新規小問挿入
  —
  32895 問題を前に
  32896 問題を後に
  —
  32897 大問削除
  32898 小問削除
[レイアウト(&L)]
  57605 用紙設定...
  32967 別紙解答...
  32968 段組...
  32911 文字間隔...
  32912 行間隔...
  —
  32892 記名欄...
  32900 配点　設定...
  —
  32891 解答・解説　表示・非表示...
  32881 文中解答　表示・非表示
[挿入(&I)]
  32774 文字パレット(&C)
  32888 文字コード表
  —
  32903 テキストボックス
  32904 改ページ
  —
  [図形・グラフ]
    32877 挿入
    32856 行内挿入
  [画像ファイル]
    32879 挿入...
    32850 行内挿入...
  [オブジェクト]
    32878 挿入...
    57856 行内挿入...
  —
  32882 表組み　挿入...
  —
  32875 大問番号　挿入
  32876 小問番号　挿入
  —
  252 数式　（開始・終了）	Alt+M
  —
  32880 文中解答　（開始・終了）
  32901 文中解答解除
[書式(&O)]
  32969 フォント既定値...
  [行内配置]
    377 左寄せ
    382 中央寄せ
    378 右寄せ
    381 均等割付
  —
  32917 表書式...
  32918 問番号書式...
  —
  32899 下線連番挿入
  32993 下線連番設定...
  32994 下線連番解除
  —
  32970 ふりがな
  32990 ふりがな削除
  —
  32991 （　）変換
[ヘルプ(&H)]
  57666 問題作成エディタのヘルプ(&H)
  —
  57664 バージョン情報(&A)...
)");
    // Every removed command is in the resource, so that the build's edits are what takes it out.
    std::string full;
    Render(menu->items, 0, false, full);
    for (UINT id : kRemoved) EXPECT_NE(full.find(" " + std::to_string(id) + " "), std::string::npos) << id;

    const CMenuTemplate* formats = AfxFindMenuTemplate(456);
    ASSERT_NE(formats, nullptr);
    std::string popup;
    Render(formats->items, 0, false, popup);
    EXPECT_EQ(popup, "[他の形式で保存]\n  32996 HTML形式で保存(&G)...\n  33004 Word形式で保存...\n  461 "
                     "一太郎形式で保存...\n");
}

TEST_F(AfxTest, AcceleratorsAndToolbarsAreTheFramesOwn) {
    const CAcceleratorTemplate* acc = AfxFindAcceleratorTemplate(128);
    ASSERT_NE(acc, nullptr);
    struct Key {
        BYTE virt;
        WORD key, cmd;
    };
    const BYTE V = FVIRTKEY, C = FVIRTKEY | FCONTROL;
    const Key keys[] = {{C, 'A', 32997},         {C, 'C', 57634},
                        {V | FALT, 'M', 252},    {C, 'N', 57600},
                        {C, 'O', 57601},         {C, 'P', 57607},
                        {C, 'S', 57603},         {C, 'V', 57637},
                        {V, VK_DELETE, 57632},   {V, VK_ESCAPE, 32768},
                        {V, VK_F1, 57670},       {V | FSHIFT, VK_F1, 57669},
                        {V, (VK_F1 + 5), 57680}, {V | FSHIFT, (VK_F1 + 5), 57681},
                        {C, 'X', 57635},         {C, 'Y', 57644},
                        {C, 'Z', 57643}};
    ASSERT_EQ(acc->entries.size(), sizeof keys / sizeof keys[0]);
    for (size_t i = 0; i < acc->entries.size(); ++i) {
        EXPECT_EQ(acc->entries[i].fVirt, keys[i].virt) << i;
        EXPECT_EQ(acc->entries[i].key, keys[i].key) << i;
        EXPECT_EQ(acc->entries[i].cmd, keys[i].cmd) << i;
    }

    struct Bar {
        UINT id;
        int cx, cy;
        std::vector<UINT> buttons;
    };
    const Bar bars[] = {
        {128, 16, 15, {57600, 57601, 57603, 0,     33006, 0,     57607, 57609, 0,     57635,
                       57634, 57637, 0,     57643, 57644, 57640, 0,     32774, 32779, 57666}},
        {130, 16, 16, {32777, 32778, 0,     32787, 32788, 32789, 32855, 0,     32853,
                       32854, 32860, 32861, 0,     32858, 32859, 32790, 32862, 0,
                       377,   382,   378,   383,   387,   381,   0,     32970, 32935}},
        {303,
         16,
         16,
         {32884, 0, 32893, 32894, 0, 32895, 32896, 0, 32875, 32876, 32899, 0, 32880, 32991, 0, 32882, 32877}},
        {131,
         24,
         23,
         {252, 32839, 32999, 32835, 32838, 32840, 32841, 32998, 32842, 32843, 32844, 32845, 32846, 32847,
          32848}},
    };
    for (const Bar& b : bars) {
        const CToolBarTemplate* t = AfxFindToolBarTemplate(b.id);
        ASSERT_NE(t, nullptr) << b.id;
        EXPECT_EQ(t->cx, b.cx) << b.id;
        EXPECT_EQ(t->cy, b.cy) << b.id;
        EXPECT_EQ(t->buttons, b.buttons) << b.id;
        // Every button has its prompt: a status text and, after the line break, a tool tip.
        for (UINT id : b.buttons) {
            if (!id) continue;
            const std::string prompt = Utf8(AfxLoadString(id));
            const size_t nl = prompt.find('\n');
            ASSERT_NE(nl, std::string::npos) << id;
            EXPECT_GT(nl, 0u) << id;
            EXPECT_LT(nl + 1, prompt.size()) << id;
        }
    }
    EXPECT_EQ(Utf8(AfxLoadString(252)), "数式(Alt+M)\n数式");
    EXPECT_EQ(Utf8(AfxLoadString(32839)), "括弧\n括弧");
    EXPECT_EQ(Utf8(AfxLoadString(32818)), "Black");
    EXPECT_EQ(Utf8(AfxLoadString(32815)), "水色");
    EXPECT_EQ(Utf8(AfxLoadString(32953)), "二点差線");
    EXPECT_EQ(Utf8(AfxLoadString(59143)), "000ページ");
    for (UINT none : {249u, 391u, 393u, 431u, 432u}) EXPECT_TRUE(AfxLoadString(none).IsEmpty()) << none;
}

} // namespace
