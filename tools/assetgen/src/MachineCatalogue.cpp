#include "MachineCatalogue.h"

#include "PanelGeometry.h"
#include "Style.h"

namespace assetgen {

namespace {

using namespace palette;

// The helpers fill a Symbol in the order icon, colour, count, text, and leave the text empty where
// the icon has none.
Symbol seven(Colour c, int count = 1) { return {Icon::Seven, c, count, ""}; }
// The count comes first here and the colour second, the reverse of seven: bar(3, royal) but
// seven(royal, 3).
Symbol bar(int count, Colour c = hex(0x2a1a55)) { return {Icon::Bar, c, count, ""}; }
// For icons whose row names no colour, the colour is all zeros. A row that wants a count must
// spell that colour out first, as the double and triple cherries do.
Symbol icon(Icon i, Colour c = {0, 0, 0, 0}, int count = 1) { return {i, c, count, ""}; }
// Badge, tile and card take the same arguments and differ only in the icon, so the helper chosen
// decides how the text is presented.
Symbol badge(const std::string& text, Colour c) { return {Icon::Badge, c, 1, text}; }
Symbol tile(const std::string& text, Colour c) { return {Icon::Tile, c, 1, text}; }
Symbol card(const std::string& text, Colour c) { return {Icon::Card, c, 1, text}; }
// Here the colour precedes the text, unlike in badge, tile and card.
Symbol chip(Colour c, const std::string& value) { return {Icon::Chip, c, 1, value}; }
// Takes no colour; the symbol carries all zeros.
Symbol flame(const std::string& text) { return {Icon::Flame, {0, 0, 0, 0}, 1, text}; }
// The pips travel in the count field, so die(6) is one die showing six, not six dice.
Symbol die(int pips, Colour c = ivory) { return {Icon::Die, c, pips, ""}; }
// The blank id has no symbol: it is drawn as the plain reel cell.
std::optional<Symbol> blank() { return std::nullopt; }

}  // namespace

const std::vector<MachineArt>& machineCatalogue() {
    static const std::vector<MachineArt> machines = {
        {"diamond", "DIAMOND DELUXE", hex(0x143a8a), sky, 5, panel::kReelWidth,
         {icon(Icon::Gem, hex(0xcfefff)), seven(ruby), bar(3), bar(2), blank(), bar(1), icon(Icon::Gem, ruby)}},
        {"redhot", "RED HOT SEVENS", hex(0x7a0c16), orange, 5, panel::kReelWidth,
         {flame("7"), seven(royal), bar(3, hex(0x8a0c14)), bar(2, hex(0x8a0c14)), blank(),
          badge("2X", ruby), badge("3X", orange), badge("5X", hex(0xb0109a))}},
        {"america", "STARS & STRIPES", hex(0x1a2a7a), ruby, 7, panel::kReelWidth,
         {seven(ruby), icon(Icon::Star, hex(0xf2f2ff)), icon(Icon::Bell, hex(0xc98a3a)), bar(3, ruby),
          bar(2, hex(0xe8e8f4)), bar(1, royal), blank()}},
        {"clover", "LUCKY CLOVER", hex(0x0f5a2c), emerald, 4, panel::kReelWidth,
         {icon(Icon::Clover), icon(Icon::Horseshoe), icon(Icon::PotOfGold), blank(), seven(emerald), icon(Icon::Coin)}},
        {"cherry", "CHERRY BLAST", hex(0x6e0b2e), hex(0xff4d7a), 13, panel::kReelWidth,
         {icon(Icon::Cherry), seven(ruby), bar(1, hex(0x6e0b2e)), icon(Icon::Cherry, {0, 0, 0, 0}, 2), seven(royal),
          bar(2, hex(0x6e0b2e)), icon(Icon::Cherry, {0, 0, 0, 0}, 3), seven(gold), bar(3, hex(0x6e0b2e)),
          badge("WILD", hex(0xd0103a)), badge("2X", orange), badge("3X", violet), blank()}},
        {"highfive", "HIGH FIVE", hex(0x5a1a8a), hex(0xffd040), 7, panel::kReelWidth,
         {icon(Icon::Hand), icon(Icon::Star), seven(ruby), bar(3), bar(2), bar(1), blank(), badge("5X", hex(0xe05a10))}},
        {"swheel", "SUPER WHEEL", hex(0x3a0f6e), hex(0xff60c0), 5, panel::kReelWidth,
         {icon(Icon::Wheel), seven(ruby), bar(3), bar(2), blank(), badge("1 SPIN", royal), badge("2 SPINS", emerald),
          badge("3 SPINS", ruby), icon(Icon::Bell), icon(Icon::Cherry)}},
        {"money", "MONEY MANIA", hex(0x0d4a2a), hex(0x6cff9a), 8, panel::kReelWidth,
         {icon(Icon::MoneyBag), icon(Icon::Bills), icon(Icon::GoldBar), icon(Icon::Coin),
          icon(Icon::Gem, emerald), seven(hex(0x18a848)), badge("WILD", hex(0x0f8a3a)), blank()}},
        {"sseven", "SUPER SEVENS", hex(0x2a0f6a), lilac, 7, panel::kReelWidth,
         {seven(hex(0xff40c0), 3), seven(ruby), seven(royal), seven(emerald), seven(violet), seven(gold), blank()}},
        {"dice", "LUCKY DICE", hex(0x0f3a5a), sky, 7, panel::kWideReelWidth,
         {die(1), die(2), die(3), die(4), die(5), die(6, hex(0xe3193c)), blank()}},
        {"classic", "CLASSIC SLOTS", hex(0x4a1a6a), gold, 7, panel::kReelWidth,
         {seven(ruby), bar(3), bar(2), bar(1), icon(Icon::Cherry), icon(Icon::Bell), blank()}},
        {"equation", "LUCKY EQUATION", hex(0x123a6a), hex(0x60e0ff), 9, panel::kReelWidth,
         {tile("1", royal), tile("2", emerald), tile("3", orange), tile("4", violet), tile("5", ruby),
          tile("+", hex(0x1a8aa8)), tile("-", hex(0x1a8aa8)), tile("x", hex(0x1a8aa8)), blank()}},
        {"bomb", "BOMB BLAST", hex(0x3a1a10), orange, 6, panel::kReelWidth,
         {icon(Icon::Bomb), icon(Icon::Dynamite), seven(ruby), bar(2, hex(0x4a2a1a)), icon(Icon::Explosion), blank()}},
        {"sicbo", "SIC BO", hex(0x6a0f1a), gold, 5, panel::kReelWidth,
         {die(4, hex(0xe3193c)), die(6), die(5, gold), badge("TRIPLE", hex(0xd0103a)), blank()}},
        {"chip", "CHIP CHAMPION", hex(0x0f4a3a), hex(0x40ffd0), 7, panel::kReelWidth,
         {chip(ruby, "5"), chip(royal, "10"), chip(emerald, "25"), chip(hex(0x22222e), "100"),
          chip(gold, "500"), chip(violet, "WILD"), blank()}},
        {"fruit", "FRUIT FIESTA", hex(0x5a2a0a), hex(0xffb030), 7, panel::kReelWidth,
         {icon(Icon::Watermelon), icon(Icon::Grapes), icon(Icon::Orange), icon(Icon::Lemon), icon(Icon::Plum),
          icon(Icon::Cherry), blank()}},
        {"royal", "ROYAL FLUSH", hex(0x3a0a4a), gold, 8, panel::kReelWidth,
         {icon(Icon::Crown), card("A", ruby), card("K", hex(0x1a1a3a)), card("Q", ruby), card("J", hex(0x1a1a3a)),
          card("10", ruby), seven(violet), blank()}},
        {"flash", "FLASH FORTUNE", hex(0x0a2a6a), hex(0xffe640), 7, panel::kReelWidth,
         {icon(Icon::Bolt), seven(hex(0xffd020)), bar(3, royal), bar(2, royal), bar(1, royal),
          icon(Icon::Star, sky), blank()}},
    };
    return machines;
}

}  // namespace assetgen
