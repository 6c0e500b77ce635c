#pragma once

#include <QPixmap>
#include <QString>

// The navigator's default glyphs, drawn in code: each a pair of images side
// by side, normal then disabled, 14 x 13 pixels each (10 x 13 for prior and
// next), with a dark grey shadow to the right and below.
namespace NaviGlyphs {

// By name, "DB_FIRST" to "DB_REFRESH", matched without regard to case; a
// null pixmap for an unknown name. Drawn at the given device pixel ratio, so
// the glyph stays sharp on a screen of higher density.
QPixmap resource(const QString& name, qreal devicePixelRatio = 1.0);

} // namespace NaviGlyphs
