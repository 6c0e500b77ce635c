#pragma once

#include <QByteArray>
#include <QString>

class TDTMPhotoDiary;

// The card's two rotate buttons: a quarter turn of the current record's
// stored picture, which puts the record in edit (the ownership rule may
// refuse). A picture whose size allows it is turned losslessly in the
// compressed domain, so turning back and forth never wears it down;
// otherwise it is decoded, turned and encoded in the stored format.
class PictureRotation
{
public:
    explicit PictureRotation(TDTMPhotoDiary& dataModule) : m_dm(dataModule) {}

    // direction: 0 clockwise, 2 counter-clockwise. Throws when the picture
    // cannot be read; the stored picture is then unchanged.
    void cxButtonRotateClick(int direction);

    // The turned picture in the stored format.
    static QByteArray turned(const QByteArray& jpeg, int direction);

    static QString clockwiseHint() { return QStringLiteral("画像を90度、\r\n右回転する"); }
    static QString counterClockwiseHint() { return QStringLiteral("画像を90度、\r\n左回転する"); }

private:
    TDTMPhotoDiary& m_dm;
};
