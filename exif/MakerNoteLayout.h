#pragma once

#include "exif/ExifStream.h"

#include <QByteArray>
#include <optional>
#include <vector>

// The directory inside a maker note and where its values lie, found when a file is read.
// Makers count the value offsets of a note from the TIFF header, from the note's own start
// or from a TIFF header of the note's own, and some put values outside the note's bytes: a
// rewrite that moves the note or keeps only its bytes would lose those values. Relocated
// gives the note as one block that holds every value, for any offset it is written at.
class MakerNoteLayout
{
public:
    // Note is the note's bytes as read, NoteOffset its offset from the TIFF header, which
    // stands at Header in Stream, followed by TiffSize bytes of Exif data. Empty when the note
    // holds no directory with values out of record whose offsets all make sense: such a note
    // can only be written back as its bytes.
    static std::optional<MakerNoteLayout> Find(ExifStream& Stream, qint64 Header, qint64 TiffSize,
                                               quint32 NoteOffset, const QByteArray& Note,
                                               quint16 FileOrder);

    // The note's bytes as read, to tell an unchanged note from one replaced since.
    const QByteArray& Original() const { return FOriginal; }
    qint64 RelocatedSize() const { return FOriginal.size() + FOutside.size(); }
    // The note's bytes followed by the values that lay outside them, every value offset of
    // its directory pointing at its value for a note written at NewOffset (from the TIFF header).
    QByteArray Relocated(quint32 NewOffset) const;

private:
    struct OutOfRecord
    {
        qint64 Field; // the record's offset field, from the note's start
        qint64 Value; // where the value lies in the relocated note
    };

    QByteArray FOriginal;
    QByteArray FOutside;
    quint16 FOrder = 0;
    bool FFromTiffHeader = false;
    qint64 FOrigin = 0; // without FFromTiffHeader: where offsets count from, in the note
    std::vector<OutOfRecord> FValues;
};
