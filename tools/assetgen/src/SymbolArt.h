// The reel symbols: one painter per kind of picture (sevens, bars, fruit, gems, dice ...), each
// drawing into a box so that every machine can compose its own set.
#pragma once

#include <string>

#include "Canvas.h"
#include "Paint.h"

namespace assetgen {

enum class Icon {
    Seven, Bar, Cherry, Bell, Gem, Clover, Horseshoe, PotOfGold, Coin, Die, Bomb, Dynamite,
    Explosion, Chip, Watermelon, Grapes, Orange, Lemon, Plum, Crown, Card, Bolt, Star, Hand,
    Wheel, MoneyBag, Bills, GoldBar, Badge, Tile, Flame,
};

struct Symbol {
    Icon icon;
    Colour tint{};
    int count = 1;        // bars stacked, cherries, pips of a die
    std::string text;     // letters of badges, tiles and cards
};

// Draws the symbol centred in the box.
void drawSymbol(cairo_t* cr, const Symbol& symbol, const Rect& box);

// The win highlight of a drawn symbol: the same picture, brighter, on a golden glow.
Canvas makeLitSymbol(const Canvas& symbol);

}  // namespace assetgen
