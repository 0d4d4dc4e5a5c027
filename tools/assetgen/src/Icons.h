// Small pictograms shared by menus, bars and panels.
#pragma once

#include "Paint.h"

namespace assetgen {

// The angle is in radians; zero points right, and with cairo's downward y positive angles turn
// clockwise.
void drawArrowHead(cairo_t* cr, double cx, double cy, double size, double angle, Colour colour);
// Takes a radius where most of the other icons take a full size.
void drawCoinIcon(cairo_t* cr, double cx, double cy, double radius);
void drawPersonIcon(cairo_t* cr, double cx, double cy, double size, Colour colour);
// When muted, a ruby cross replaces the sound waves whatever the colour.
void drawSpeakerIcon(cairo_t* cr, double cx, double cy, double size, Colour colour, bool muted);
void drawGiftIcon(cairo_t* cr, double cx, double cy, double size);
void drawCartIcon(cairo_t* cr, double cx, double cy, double size, Colour colour);
void drawLinesIcon(cairo_t* cr, double cx, double cy, double size, Colour colour);
void drawCycleIcon(cairo_t* cr, double cx, double cy, double size, Colour colour);
// A round badge with a letter or two ("?", "i", "OK").
void drawRoundGlyph(cairo_t* cr, double cx, double cy, double radius, Colour colour,
                    const char* glyph, Typeface face = Typeface::Display);
// The place text is lettered over the cup.
void drawTrophy(cairo_t* cr, double cx, double cy, double size, Colour metal, const char* place);
// Cup and base reach 0.4 of the size above and below the centre, outline aside.
void drawCup(cairo_t* cr, double cx, double cy, double size, Colour metal);

}  // namespace assetgen
