#include "ReportFixture.h"

#include "TiffBuilder.h"
#include "exifview/ExifDetailReport.h"

#include <QFile>
#include <QFileInfo>

QString ReportFixture::Photo(const QString& Name, const QByteArray& Tiff, int Width, int Height)
{
    const QString path = Dir.filePath(Name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(TestJpeg::WithExif(TestJpeg::Real(Width, Height), Tiff));
    return path;
}

QStringList ReportFixture::Report(const QString& Path)
{
    QStringList shown;
    Prompts.answerModal(QDialog::Accepted, [&](QDialog&) { shown = FormExifInfo.Lines(); });
    const QFileInfo file(Path);
    ExifDetailReport(ExifInfo1, FormExifInfo, Prompts).run(file.path(), file.fileName());
    return shown;
}
