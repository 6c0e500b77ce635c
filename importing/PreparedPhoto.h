#pragma once

#include "catalogue/PictureFingerprints.h"
#include "importing/ImportValues.h"
#include "importing/PhotoFacts.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <unordered_map>

// The files a catalogue has, by the SHA-256 of their bytes, with their record.
using KnownFiles = std::unordered_map<QString, int>;

// One file of a folder import made ready on a worker thread: read once,
// hashed, and (unless the catalogue has it) its facts read, its picture made
// as the values ask, its fingerprint and a thumbnail. Nothing here touches
// the database.
struct PreparedPhoto
{
    enum class State
    {
        Ready,
        Known, // the catalogue has the file (knownId)
        Refused
    };

    QString path;
    State state = State::Refused;
    QString sha256;
    int knownId = 0;
    QString refusal;
    PhotoFacts facts;
    QDateTime shot;
    bool shotFromFile = false; // no Exif date: the file's modification time
    QByteArray picture;
    PictureFingerprints::Fingerprint fingerprint;
    QImage thumbnail;

    // Any thread; never throws for what a file holds.
    static PreparedPhoto make(const QString& path, const ImportValues& values,
                              const KnownFiles& known);

    // The date a file sorts by: its Exif date, else its modification time;
    // reads only the head of the file.
    static QDateTime sortDate(const QString& path);

    // The thumbnail's longer side.
    static constexpr int kThumbnail = 160;
};
