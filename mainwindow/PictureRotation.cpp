/*
 * Turns the current record's stored picture a quarter turn. The click handler puts the record in
 * edit when needed and stores the result of turned. turned first tries a lossless turn and
 * otherwise decodes, rotates the bitmap and re-encodes.
 */
#include "mainwindow/PictureRotation.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "data/AbortOperation.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/LosslessRotate.h"
#include "imaging/RotateBitmap.h"
#include "ui/BusyCursor.h"

void PictureRotation::cxButtonRotateClick(int direction)
{
    DataSet& ds = m_dm.IBDataSetPhotoDiary;
    if (!ds.isActive() || ds.isEmpty())
        return;
    Field* picture = ds.fieldByName(QStringLiteral("GAZOU"));
    const QByteArray stored = picture->asBytes();
    if (stored.isEmpty())
        return;
    // An insert or edit already pending is reused; an AbortOperation from edit means the edit was
    // refused.
    if (!ds.hasPendingRecord()) {
        try {
            ds.edit();
        } catch (const AbortOperation&) {
            return; // the ownership rule has said why
        }
    }
    BusyCursor busy;
    picture->setAsBytes(turned(stored, direction));
}

QByteArray PictureRotation::turned(const QByteArray& jpeg, int direction)
{
    if (std::optional<QByteArray> lossless = rotateJpegLossless(jpeg, direction))
        return *lossless;
    Bitmap24 bitmap = JpegDecoder::decode(jpeg);
    RotateBitmap(bitmap, direction);
    return JpegEncoder::encode(bitmap, 90);
}
