#pragma once
#include <cairo.h>
#include <litehtml/litehtml.h>

#include <string>

#include "runtime/core/BitmapData.h"

namespace rt::web {

// The box painting of pages on cairo, apart from text.

// A box's background colour and picture (nullptr: none, or not here yet),
// inside its clip box with its rounded corners.
void paintBackground(cairo_t* cr, const litehtml::background_paint& bg, const BitmapData* picture);
// A box's four borders; rounded corners when all four sides are alike.
void paintBorders(cairo_t* cr, const litehtml::borders& borders, const litehtml::position& box);
// Disc, circle and square markers; false for the kinds that are text.
bool paintBulletMarker(cairo_t* cr, const litehtml::list_marker& marker);
// A numbered marker's text without its full stop ("3", "c", "iv").
std::string markerText(litehtml::list_style_type type, int index);

} // namespace rt::web
