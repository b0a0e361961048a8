/*
 * Keeps one constant row per figure kind and answers lookups by shape code. FindShapeKind turns a
 * 1-based code into a row, and every other function here goes through it, so an unknown code is
 * caught in one place and comes back as 0 or null. Each row points at a list of drawing-method
 * names, which ShapeMethodName reads by a 1-based position checked against the row's methodCount.
 * Nothing here changes after start-up, so calls may come in any order and the returned pointers
 * stay valid while the program runs.
 */
#include "figure_editor/objects/ShapeCodes.h"

namespace {

// The drawing methods, named by the clicks their tool asks for; kinds share lists.
const char16_t* const kMethods01[] = {u"２点(両端)指定"};
// Each list carries the number of the first shape code that uses it; the gaps in the numbering are
// codes that share an earlier list. A figure stores its method as a position, so moving or
// inserting an entry changes what a stored number means. Here positions 1 and 2 set the base line
// by two points, while 3 and 4 pick an existing line.
const char16_t* const kMethods02[] = {
    u"２点(両端)指定＋１点指定＋終点指定", u"２点(両端)指定＋１点指定 (基線と同じ長さの平行線描画)",
    u"直線選択＋１点指定＋終点指定", u"直線選択＋１点指定 (基線と同じ長さの平行線描画)"};
const char16_t* const kMethods03[] = {u"２点(両端)指定＋直線上の１点(交点)指定＋角度指定",
                                      u"直線選択＋直線上の１点(交点)指定＋角度指定"};
const char16_t* const kMethods04[] = {u"２点(両端)指定＋１点指定＋終点指定", u"３点指定",
                                      u"直線選択＋１点指定＋終点指定"};
const char16_t* const kMethods05[] = {u"２点(両端)指定＋２点(両端)指定＋対象角(終点)指定",
                                      u"２直線選択＋対象角(終点)指定"};
const char16_t* const kMethods06[] = {u"任意の複数点指定"};
const char16_t* const kMethods08[] = {u"内接円(正方形対角線)指定", u"中心点指定＋半径指定", u"直径両端指定",
                                      u"３点指定"};
const char16_t* const kMethods09[] = {u"内接楕円(長方形対角線)指定", u"中心点指定＋縦半径指定＋横半径指定"};
// Shared by codes 10 and 11, the sector and the arc, which take the same clicks. Position 4 starts
// from a circle already in the drawing.
const char16_t* const kMethods10[] = {u"内接円(正方形対角線)指定＋円上２点指定",
                                      u"中心点指定＋半径指定＋円上１点指定", u"３点指定",
                                      u"円選択＋円上２点指定"};
const char16_t* const kMethods12[] = {u"内接楕円(長方形対角線)指定＋楕円上２点指定",
                                      u"中心点指定＋縦半径指定＋横半径指定＋楕円上２点指定",
                                      u"楕円選択＋楕円上２点指定"};
const char16_t* const kMethods14[] = {u"一点指定"};
const char16_t* const kMethods21[] = {u"対角線指定", u"中心点指定＋１角点指定"};
const char16_t* const kMethods23[] = {u"対角線(長方形)指定＋下辺右角指定(傾き)"};
const char16_t* const kMethods24[] = {u"対角線指定"};
const char16_t* const kMethods25[] = {u"対角線(長方形)指定＋上辺１角指定(傾き)＋上辺１角指定(傾き)"};
// Position 4 is the one entry in these lists that asks for typed side lengths.
const char16_t* const kMethods26[] = {u"対角線(長方形)指定＋上１角指定(傾き)",
                                      u"１辺の長さ指定＋両端角度指定", u"２辺の長さ指定＋角度指定",
                                      u"３辺の長さ指定(数値入力)", u"３点指定"};
const char16_t* const kMethods27[] = {u"角数指定＋正方形対角線指定(正多角形の外接円指定)",
                                      u"角数指定＋中心点指定＋半径指定"};
const char16_t* const kMethods28[] = {u"任意の３点以上指定 (始点と終点を自動結線)"};
// Positions 1 and 2 give one tangent, 3 and 4 give two; within each pair the second picks an
// existing circle.
const char16_t* const kMethods29[] = {u"接線1本:内接円(正方形対角線)指定＋円上の一点指定＋終点指定",
                                      u"接線1本:円選択＋円上の一点指定＋終点指定",
                                      u"接線2本:内接円(正方形対角線)指定＋円外の一点指定",
                                      u"接線2本:円選択＋円外の一点指定"};
const char16_t* const kMethods30[] = {u"３点指定"};
const char16_t* const kMethods32[] = {u"対角線２点指定＋正多角形の１点指定"};
const char16_t* const kMethods34[] = {u"対角線２点指定＋頂点指定＋底面三角形１点指定",
                                      u"三角形選択＋頂点指定"};
const char16_t* const kMethods35[] = {u"対角線２点指定＋頂点指定＋底面四角形１点指定",
                                      u"平行四辺形選択＋頂点指定"};
const char16_t* const kMethods36[] = {u"対角線２点指定＋頂点指定＋底面楕円指定", u"楕円選択＋頂点指定"};
const char16_t* const kMethods37[] = {u"対角線２点指定＋傾き指定＋底面三角形１点指定",
                                      u"三角形選択＋傾き指定"};
const char16_t* const kMethods38[] = {u"対角線２点指定＋傾き指定＋底面四角形１点指定",
                                      u"平行四辺形選択＋傾き指定"};
const char16_t* const kMethods39[] = {u"対角線２点指定＋傾き指定＋底面楕円指定", u"楕円選択＋頂点指定"};
const char16_t* const kMethods40[] = {u"対角線２点指定＋奥行き指定", u"平行四辺形選択＋高さ指定"};
// Shared by codes 41 to 64, so an entry added here also needs methodCount raised in each of those
// 24 rows.
const char16_t* const kMethods41[] = {u"対角線２点指定"};
const char16_t* const kMethods65[] = {u"対角線２点指定＋文字入力"};

// Row order is the lookup key: the row for code c must sit at index c - 1, because FindShapeKind
// never compares the code field. A missing row would still compile and leave a zeroed one at the
// end. methodCount must equal the length of the list beside it, since the pointer carries no
// length. Take command ids from the row and don't compute them: the in-place ids look like 40000 +
// 100 × group + subkind, yet code 33 (group 5, subkind 5) has 40506.
const ShapeKind kShapeKinds[kShapeCodeCount] = {
    {1, 1, 1, u"直線", 32816, 40101, 1, kMethods01},
    {2, 1, 2, u"平行線", 32817, 40102, 4, kMethods02},
    {3, 1, 3, u"２直線", 32818, 40103, 2, kMethods03},
    {4, 1, 4, u"垂線", 32819, 40104, 3, kMethods04},
    {5, 1, 5, u"２等分線", 32820, 40105, 2, kMethods05},
    {6, 1, 6, u"折れ線", 32821, 40106, 1, kMethods06},
    {7, 1, 7, u"ばね・コイル", 32822, 40107, 1, kMethods01},
    {8, 2, 1, u"円", 32823, 40201, 4, kMethods08},
    {9, 2, 2, u"楕円", 32824, 40202, 2, kMethods09},
    {10, 2, 3, u"扇形", 32825, 40203, 4, kMethods10},
    {11, 2, 4, u"円弧", 32826, 40204, 4, kMethods10},
    {12, 2, 5, u"楕円扇形", 32827, 40205, 3, kMethods12},
    {13, 2, 6, u"楕円円弧", 32828, 40206, 3, kMethods12},
    {14, 3, 1, u"白丸", 32829, 40301, 1, kMethods14},
    {15, 3, 2, u"白三角", 32831, 40302, 1, kMethods14},
    {16, 3, 3, u"白四角", 32833, 40303, 1, kMethods14},
    {17, 3, 4, u"バツ印", 32835, 40304, 1, kMethods14},
    {18, 3, 5, u"黒丸", 32830, 40305, 1, kMethods14},
    {19, 3, 6, u"黒三角", 32832, 40306, 1, kMethods14},
    {20, 3, 7, u"黒四角", 32834, 40307, 1, kMethods14},
    {21, 4, 1, u"正方形", 32837, 40401, 2, kMethods21},
    {22, 4, 2, u"長方形", 32838, 40402, 2, kMethods21},
    {23, 4, 3, u"平行四辺形", 32839, 40403, 1, kMethods23},
    {24, 4, 4, u"菱形", 32840, 40404, 1, kMethods24},
    {25, 4, 5, u"台形", 32841, 40405, 1, kMethods25},
    {26, 4, 6, u"三角形", 32836, 40406, 5, kMethods26},
    {27, 4, 7, u"正多角形", 32842, 40407, 2, kMethods27},
    {28, 4, 8, u"多角形", 32843, 40408, 1, kMethods28},
    {29, 5, 1, u"接線", 32844, 40501, 4, kMethods29},
    {30, 5, 2, u"内接円", 32845, 40502, 1, kMethods30},
    {31, 5, 3, u"外接円", 32846, 40503, 1, kMethods30},
    {32, 5, 4, u"内接円(正多角形)", 32847, 40504, 1, kMethods32},
    {33, 5, 5, u"外接円(正多角形)", 32848, 40506, 1, kMethods32},
    {34, 6, 1, u"三角錐", 32849, 40601, 2, kMethods34},
    {35, 6, 2, u"四角錐", 32850, 40602, 2, kMethods35},
    {36, 6, 3, u"円錐", 32851, 40603, 2, kMethods36},
    {37, 6, 4, u"三角柱", 32852, 40604, 2, kMethods37},
    {38, 6, 5, u"四角柱(平行六面体)", 32853, 40605, 2, kMethods38},
    {39, 6, 6, u"円柱", 32854, 40606, 2, kMethods39},
    {40, 6, 7, u"直方体", 32855, 40607, 2, kMethods40},
    {41, 6, 8, u"立方体", 32856, 40608, 1, kMethods41},
    {42, 7, 1, u"処理", 32857, 40701, 1, kMethods41},
    {43, 7, 2, u"代替処理", 32858, 40702, 1, kMethods41},
    {44, 7, 3, u"判断", 32859, 40703, 1, kMethods41},
    {45, 7, 4, u"データ", 32860, 40704, 1, kMethods41},
    {46, 7, 5, u"書類", 32861, 40705, 1, kMethods41},
    {47, 7, 6, u"複数書類", 32862, 40706, 1, kMethods41},
    {48, 7, 7, u"端子", 32863, 40707, 1, kMethods41},
    {49, 7, 8, u"準備", 32864, 40708, 1, kMethods41},
    {50, 7, 9, u"手操作入力", 32865, 40709, 1, kMethods41},
    {51, 7, 10, u"手作業", 32866, 40710, 1, kMethods41},
    {52, 7, 11, u"結合子", 32867, 40711, 1, kMethods41},
    {53, 7, 12, u"カード", 32868, 40712, 1, kMethods41},
    {54, 7, 13, u"テープ", 32869, 40713, 1, kMethods41},
    {55, 7, 14, u"記憶データ", 32870, 40714, 1, kMethods41},
    {56, 7, 15, u"外部記憶", 32871, 40715, 1, kMethods41},
    {57, 8, 1, u"格子", 32872, 40801, 1, kMethods41},
    {58, 8, 2, u"数直線", 32873, 40802, 1, kMethods41},
    {59, 9, 1, u"記号１", 32874, 40901, 1, kMethods41},
    {60, 9, 2, u"記号２", 32875, 40902, 1, kMethods41},
    {61, 9, 3, u"記号３", 32876, 40903, 1, kMethods41},
    {62, 9, 4, u"ベンゼン環１", 32877, 40904, 1, kMethods41},
    {63, 9, 5, u"ベンゼン環２", 32878, 40905, 1, kMethods41},
    {64, 10, 1, u"グラフ", 32879, 41001, 1, kMethods41},
    {65, 11, 1, u"文字列", 32880, 41101, 1, kMethods65},
    {66, 11, 2, u"数式", 32881, 41102, 1, kMethods65},
};

} // namespace

// The range test comes before the index, so code 0 or 67 gives null and code 66 gives the last
// row, index 65.
const ShapeKind* FindShapeKind(int code) {
    return code >= 1 && code <= kShapeCodeCount ? &kShapeKinds[code - 1] : nullptr;
}

int ShapeGroupOf(int code) {
    const ShapeKind* k = FindShapeKind(code);
    return k ? k->group : kGroupNone;
}

// Subkinds count from 1 in each group, so 0 can't be mistaken for a real one.
int ShapeSubkindOf(int code) {
    const ShapeKind* k = FindShapeKind(code);
    return k ? k->subkind : 0;
}

int ShapeMethodCount(int code) {
    const ShapeKind* k = FindShapeKind(code);
    return k ? k->methodCount : 0;
}

// No row uses command 0, so 0 plainly means that there is no command.
UINT ShapeMenuCommand(int code) {
    const ShapeKind* k = FindShapeKind(code);
    return k ? k->menuCommand : 0;
}

UINT ShapeInPlaceCommand(int code) {
    const ShapeKind* k = FindShapeKind(code);
    return k ? k->inPlaceCommand : 0;
}

// The null test must stay first, as the bounds test reads the row. For code 2, howto 4 reads
// methods[3], and howto 0 or 5 gives null.
const char16_t* ShapeMethodName(int code, int howto) {
    const ShapeKind* k = FindShapeKind(code);
    return k && howto >= 1 && howto <= k->methodCount ? k->methods[howto - 1] : nullptr;
}
