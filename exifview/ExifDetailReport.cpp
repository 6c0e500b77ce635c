/*
 * Builds the detail report from two readers. run checks that the file exists and has Exif data,
 * then fill loads it into the shared TExifInfo, clears the form and appends lines in a fixed
 * order: the TExifInfo facts, the 35mm focal length from a GeneralExifReader, the metering, flash,
 * program and light-source lines, white balance and version from a second GeneralExifReader, then
 * GPS. Optional lines are gated by TagExists, and each rational goes through ValueOf so that a
 * zero denominator drops its line instead of throwing. The form is shown modally only after fill
 * has returned.
 */
#include "exifview/ExifDetailReport.h"

#include "exif/TExifInfo.h"
#include "exifview/ExifListFunc.h"
#include "exifview/GeneralExifReader.h"
#include "exifview/TFormExifInfo.h"
#include "prompt/Prompter.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

using ExifListFunc::DecimalText;

namespace {

// A rational's value; nothing for a zero denominator, which has none.
std::optional<double> ValueOf(const TExifRational& R)
{
    // Checking first keeps Value() from throwing std::domain_error for a zero denominator.
    if (R.Denominator() == 0)
        return std::nullopt;
    return R.Value();
}

bool IsBlank(const QString& Text)
{
    // Only code points above 0x20 count as content, so an empty text or one of spaces and control
    // characters is blank.
    for (QChar c : Text)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

// Degrees, minutes and seconds of a GPS coordinate; nothing when a value is missing.
std::optional<QString> Coordinate(const TExifInfo& Info, quint16 Tag, bool Latitude)
{
    const TEntryItem* item = Info.Entrys().Find(Tag, eiGPS);
    // All three parts (degrees, minutes, seconds) are needed; with fewer items the coordinate
    // gives no line at all.
    if (!item || item->DataCount() < 3)
        return std::nullopt;
    static const char* const Units[] = {"度", "分", "秒"};
    QString text;
    for (int i = 0; i < 3; ++i) {
        // For example 35/1, 40/1 and 1234/100 give "35度40分12.34秒" with a "." decimal point; a zero
        // denominator in any part drops the whole coordinate.
        const auto value = ValueOf(Latitude ? Info.GPSLatitude(i) : Info.GPSLongitude(i));
        if (!value)
            return std::nullopt;
        text += DecimalText(*value) + QString::fromUtf8(Units[i]);
    }
    return text;
}

} // namespace

ExifDetailReport::ExifDetailReport(TExifInfo& ExifInfo1, TFormExifInfo& FormExifInfo,
                                   Prompter& prompter)
    : FExifInfo(ExifInfo1), FForm(FormExifInfo), FPrompter(prompter)
{
}

QString ExifDetailReport::photoPath(const QString& folderText, const QString& fileNameText)
{
    if (folderText.endsWith(QLatin1Char('/')))
        return folderText + fileNameText;
    return folderText + QLatin1Char('/') + fileNameText;
}

void ExifDetailReport::run(const QString& folderText, const QString& fileNameText)
{
    const QString path = photoPath(folderText, fileNameText);
    // Both checks are made before anything is read; each reports through the Prompter and returns
    // without opening the form.
    if (!QFileInfo(path).isFile()) {
        FPrompter.warning(QStringLiteral("ファイルがありません。"));
        return;
    }
    if (!FExifInfo.IsExif(path)) {
        FPrompter.information(QStringLiteral("このファイルにはEXIF情報がありません。"));
        return;
    }
    // An exception from fill leaves run before showModal, so the form is not shown.
    fill(path);
    FPrompter.showModal(FForm);
}

void ExifDetailReport::fill(const QString& Path)
{
    // Must come first: every append below reads FExifInfo's getters, which answer for the file
    // loaded here.
    FExifInfo.SetImageFileName(Path);
    // Clearing keeps the lines of a previous report from staying above the new ones.
    FForm.ClearLines();
    appendExifLines();
    appendGeneralReaderFocalLength(Path);
    const TExifInfo& info = FExifInfo;
    // Each of these lines is added only when its tag is present, so an absent tag gives no line
    // rather than a default value.
    if (info.TagExists(0x9207, eiExif))
        FForm.AppendLine(QStringLiteral("測光モード ：") + info.MeteringModeText());
    if (info.TagExists(0x9209, eiExif))
        FForm.AppendLine(info.Flash() ? QStringLiteral("ﾌﾗｯｼｭ発光  ：あり")
                                      : QStringLiteral("ﾌﾗｯｼｭ発光  ：なし"));
    if (info.TagExists(0x8822, eiExif))
        FForm.AppendLine(QStringLiteral("露出ﾌﾟﾛｸﾞﾗﾑ：") + info.ExposureProgramText());
    if (info.TagExists(0x9208, eiExif))
        FForm.AppendLine(QStringLiteral("光源　　　 ：") +
                         ExifListFunc::LightSourceText(info.LightSource()));
    appendGeneralReaderWhiteBalanceAndVersion(Path);
    appendGpsLines();
}

// Lines 1 to 9: date, maker, model, size, aperture, exposure, ISO, bias, focal length.
void ExifDetailReport::appendExifLines()
{
    const TExifInfo& info = FExifInfo;
    const QString date = info.DateTimeOriginalText();
    // Takes fixed character positions of the "YYYY:MM:DD HH:MM:SS" text, turning the date colons
    // into "/"; a shorter text gives empty pieces, because mid past the end returns an empty
    // string.
    FForm.AppendLine(QStringLiteral("撮影日時　 ：") + date.mid(0, 4) + QLatin1Char('/') +
                     date.mid(5, 2) + QLatin1Char('/') + date.mid(8, 2) + QLatin1Char(' ') +
                     date.mid(11, 8));
    FForm.AppendLine(QStringLiteral("メーカー　 ：") + info.Make());
    FForm.AppendLine(QStringLiteral("カメラ名　 ：") + info.Model());
    FForm.AppendLine(QStringLiteral("大きさ　　 ：") + QString::number(info.ImageWidth()) +
                     QStringLiteral("×") + QString::number(info.ImageLength()) +
                     QStringLiteral("ピクセル"));
    if (info.TagExists(0x829D, eiExif))
        if (const auto f = ValueOf(info.FNumber()))
            FForm.AppendLine(QStringLiteral("絞り値　　 ：F") + DecimalText(*f));
    if (info.TagExists(0x829A, eiExif)) {
        // Longer than a second: the seconds themselves; else 1/N with N rounded half to even.
        const auto t = ValueOf(info.ExposureTime());
        // For example 1/250 gives 0.004, and 1/0.004 = 250 gives "1/250秒"; 5/2 gives "2.5秒";
        // exactly 1 takes the second branch as "1/1秒"; zero or a negative time gives no line.
        if (t && *t > 1)
            FForm.AppendLine(QStringLiteral("露出時間　 ：") + DecimalText(*t) +
                             QStringLiteral("秒"));
        else if (t && *t > 0)
            FForm.AppendLine(QStringLiteral("露出時間　 ：1/") +
                             DecimalText(std::nearbyint(1 / *t)) + QStringLiteral("秒"));
    }
    // Only the first value of the ISO entry is shown.
    if (info.TagExists(0x8827, eiExif))
        FForm.AppendLine(QStringLiteral("ISO感度 　 ：") +
                         QString::number(info.ISOSpeedRatings(0)));
    if (info.TagExists(0x9204, eiExif)) {
        if (const auto v = ValueOf(info.ExposureBiasValue())) {
            // The sign comes from the literal and the magnitude from DecimalText, so -1/3 prints
            // "-0.333333333333333ステップ"; exactly zero prints "なし".
            if (*v > 0)
                FForm.AppendLine(QStringLiteral("露出補正　 ：+") + DecimalText(*v) +
                                 QStringLiteral("ステップ"));
            else if (*v == 0)
                FForm.AppendLine(QStringLiteral("露出補正　 ：なし"));
            else
                FForm.AppendLine(QStringLiteral("露出補正　 ：-") + DecimalText(-*v) +
                                 QStringLiteral("ステップ"));
        }
    }
    if (info.TagExists(0x920A, eiExif))
        if (const auto f = ValueOf(info.FocalLength()))
            FForm.AppendLine(QStringLiteral("焦点距離　 ：") + DecimalText(*f) +
                             QStringLiteral("mm"));
}

void ExifDetailReport::appendGeneralReaderFocalLength(const QString& Path)
{
    // A reader of its own opens the file again; a failure raises std::runtime_error, which leaves
    // fill with the lines appended so far.
    const GeneralExifReader reader(Path);
    const QString text = reader.FocalLengthIn35mmText();
    if (!IsBlank(text))
        FForm.AppendLine(QStringLiteral("35mm換算 ：") + text + QStringLiteral("mm"));
}

void ExifDetailReport::appendGeneralReaderWhiteBalanceAndVersion(const QString& Path)
{
    const GeneralExifReader reader(Path);
    // A missing or unaccepted value gives -1, which maps to "", so IsBlank leaves the line out.
    const QString whiteBalance = ExifListFunc::WhiteBalanceModeToText(reader.WhiteBalanceMode());
    if (!IsBlank(whiteBalance))
        FForm.AppendLine(QStringLiteral("ﾎﾜｲﾄﾊﾞﾗﾝｽ  ：") + whiteBalance);
    // Added even when the version text is empty, giving the label alone.
    FForm.AppendLine(QStringLiteral("Exifﾊﾞｰｼﾞｮﾝ：") + reader.ExifVersionText());
}

// A GPS directory without a position (phones write one without a fix) gives the heading
// and whatever lines its values allow.
void ExifDetailReport::appendGpsLines()
{
    const TExifInfo& info = FExifInfo;
    // A zero pointer means there is no GPS directory, and then not even the heading is written.
    if (info.GPSInfoIFDPointer() == 0)
        return;
    FForm.AppendLine(QStringLiteral("GPS情報=============="));
    if (info.TagExists(0x01, eiGPS))
        if (const auto latitude = Coordinate(info, 0x02, true))
            FForm.AppendLine((info.GPSLatitudeRef() == QLatin1Char('N')
                                  ? QStringLiteral("北緯　　　 ：")
                                  : QStringLiteral("南緯　　　 ：")) +
                             *latitude);
    if (info.TagExists(0x03, eiGPS))
        if (const auto longitude = Coordinate(info, 0x04, false))
            FForm.AppendLine((info.GPSLongitudeRef() == QLatin1Char('E')
                                  ? QStringLiteral("東経　　　 ：")
                                  : QStringLiteral("西経　　　 ：")) +
                             *longitude);
    if (info.TagExists(0x06, eiGPS))
        if (const auto altitude = ValueOf(info.GPSAltitude()); altitude && *altitude > 0)
            FForm.AppendLine(QStringLiteral("高度　　　 ：") + DecimalText(*altitude) +
                             QStringLiteral("m"));
}
