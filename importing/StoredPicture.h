#pragma once

#include "importing/PhotoFacts.h"

#include <QByteArray>

// The picture an import keeps in GAZOU, made from the file's bytes: the
// bytes unchanged, or a JPEG encoded anew (quality 90, no Exif) at full size
// or reduced to a width, turned upright where the orientation asks.
namespace StoredPicture {

// The whole picture decoded, turned, and encoded anew.
QByteArray turnedAtFullSize(const QByteArray& file, PictureTurn turn);
// Reduced to destWidth wide (the height in proportion, truncated), then turned.
QByteArray reduced(const QByteArray& file, int destWidth, PictureTurn turn);

// What an import without questions keeps: with `resize`, a picture wider
// than destWidth reduced; a picture that needs a turn turned (at full size
// where it is not reduced); else the file's bytes.
QByteArray unattended(const QByteArray& file, const PhotoFacts& facts, bool resize, int destWidth);

} // namespace StoredPicture
