#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text conversions of the Exif component. Strings are written as UTF-8; bytes read from a
// file are taken as UTF-8 when they are UTF-8 (a last character cut short is left out), else
// as Shift_JIS (CP932) when they decode cleanly, else as Latin-1. ISO-2022-JP is read and
// written in its Windows variant, through CP932 (iconv).
namespace ExifTextCodec {

QString Decode(QByteArrayView Bytes);
QByteArray Encode(const QString& Text);
// True when every character code of Text is at most 255.
bool IsLatin1Text(const QString& Text);
QByteArray EncodeIso2022Jp(const QString& Text);
QString DecodeIso2022Jp(QByteArrayView Bytes);

} // namespace ExifTextCodec
