/*
 * Holds the fixed tab tables of the two palettes, each tab a title with its number, and hands out
 * the set that is asked for.
 */
#include "gui/PaletteSets.h"

namespace {

const PaletteTab kCharacterTabs[] = {
    {u"矢印記号", 422},     {u"算術記号", 423}, {u"関係演算子記号", 416}, {u"集合記号", 424},
    {u"ギリシャ文字", 426}, {u"単位記号", 425}, {u"電子配置記号", 420},   {u"その他１", 421},
    {u"その他２", 414},     {u"その他３", 415},
};

const PaletteTab kGaijiTabs[] = {
    {u"部首画数（２）", 430},    {u"部首画数（３）－①", 411},         {u"部首画数（３）－②", 412},
    {u"部首画数（３）－③", 413}, {u"部首画数（３）－④", 417},         {u"部首画数（３）－⑤", 457},
    {u"部首画数（４）－①", 418}, {u"部首画数（４）－②", 419},         {u"部首画数（５）", 427},
    {u"部首画数（６）", 428},    {u"部首画数（７）～（８）－①", 429}, {u"部首画数（８）－②、（９）～", 410},
};

// GetPaletteSet picks by position, so the order matters; the tab counts follow the tables by
// themselves.
const PaletteSet kSets[] = {
    {u"文字パレット", kCharacterTabs, sizeof kCharacterTabs / sizeof kCharacterTabs[0]},
    {u"外字パレット", kGaijiTabs, sizeof kGaijiTabs / sizeof kGaijiTabs[0]},
};

} // namespace

// Any value other than kGaijiPalette gives the character set.
const PaletteSet& GetPaletteSet(PaletteSetId set) {
    return kSets[set == kGaijiPalette ? 1 : 0];
}
