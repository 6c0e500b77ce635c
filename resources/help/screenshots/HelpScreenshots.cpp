// Pictures of the real windows for the user guide: the main window on a demo
// catalogue (card, list, toolbar, selection panel), the image-size window,
// the Exif information window with the report of a photo written here, the
// user administration window and the help window itself. Each is the
// window's own grab() on the offscreen platform, saved as PNG.
//
// help_screenshots <output folder> [folder of Luxnote.qch]

#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "exif/TExifInfo.h"
#include "exifview/ExifDetailReport.h"
#include "exifview/TFormExifInfo.h"
#include "mainwindow/HelpCollection.h"
#include "mainwindow/HelpContexts.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "schema/CatalogueCreator.h"
#include "schema/DemoCatalogue.h"
#include "settings/TFormGazouSize.h"
#include "tests/exif/TiffBuilder.h"
#include "ui/ScriptedPrompter.h"
#include "useradmin/TDTMWardenix.h"
#include "useradmin/TFormWardenix.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <stdexcept>

namespace {

// Lets layouts settle and pictures decode (they are decoded off the UI thread).
void settle(int ms = 600)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void save(QWidget& widget, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    if (!widget.grab().save(path, "PNG"))
        throw std::runtime_error(("cannot write " + path).toStdString());
    std::printf("%s\n", qPrintable(path));
}

// A camera-like JPEG: a demo picture with an Exif segment as a camera writes
// one, so the detail report has something to tell.
QByteArray cameraPhoto()
{
    TiffBuilder tiff;
    tiff.Ascii(TiffBuilder::Ifd0, 0x010F, "Tavrin")
        .Ascii(TiffBuilder::Ifd0, 0x0110, "LX-1")
        .Short(TiffBuilder::Ifd0, 0x0112, {1})
        .Rational(TiffBuilder::Exif, 0x829A, {{1, 250}})
        .Rational(TiffBuilder::Exif, 0x829D, {{56, 10}})
        .Short(TiffBuilder::Exif, 0x8822, {3})
        .Short(TiffBuilder::Exif, 0x8827, {200})
        .Undefined(TiffBuilder::Exif, 0x9000, "0231")
        .Ascii(TiffBuilder::Exif, 0x9003, "2022:12:04 10:11:12")
        .Rational(TiffBuilder::Exif, 0x9204, {{-1, 3}}, true)
        .Short(TiffBuilder::Exif, 0x9207, {5})
        .Short(TiffBuilder::Exif, 0x9208, {0})
        .Short(TiffBuilder::Exif, 0x9209, {16})
        .Rational(TiffBuilder::Exif, 0x920A, {{350, 10}})
        .Long(TiffBuilder::Exif, 0xA002, {640})
        .Long(TiffBuilder::Exif, 0xA003, {480})
        .Short(TiffBuilder::Exif, 0xA403, {0})
        .Short(TiffBuilder::Exif, 0xA405, {52});
    const QByteArray body = "Exif" + QByteArray(2, '\0') + tiff.Build();
    const int length = int(body.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(body);
    QByteArray jpeg = DemoCatalogue::paintPicture(3, false);
    jpeg.insert(2, app1); // right after the start-of-image marker
    return jpeg;
}

void mainWindowShots(TDTMPhotoDiary& dm, const QString& out)
{
    TFormPhotoDiary window(dm);
    window.resize(1100, 760);
    window.show();
    settle();
    save(window, out, QStringLiteral("card.png"));
    save(*window.SpBtnAppend->parentWidget(), out, QStringLiteral("toolbar.png"));

    window.RadioSitei->click();
    window.cxCheckBoxOkiniiri->setChecked(true);
    window.cxCheckBoxSatueibi->setChecked(true);
    settle(200);
    save(*window.PanelBottomRight->parentWidget(), out, QStringLiteral("selection.png"));
    window.cxCheckBoxOkiniiri->setChecked(false);
    window.cxCheckBoxSatueibi->setChecked(false);
    window.RadioAllData->click();

    window.cxPageControl->setCurrentWidget(window.cxTabSheetList);
    settle();
    save(window, out, QStringLiteral("list.png"));
    window.cxPageControl->setCurrentWidget(window.cxTabSheetCard);

    TFormGazouSize sizeWindow(dm.settings(), window.DestWidth, &window);
    sizeWindow.LabelOriginalWidth->setText(QStringLiteral("幅：4000 ピクセル"));
    sizeWindow.LabelOriginalHeight->setText(QStringLiteral("高さ：3000 ピクセル"));
    sizeWindow.show();
    settle(200);
    save(sizeWindow, out, QStringLiteral("image-size.png"));
    sizeWindow.hide();
}

void exifShot(const QString& work, const QString& out)
{
    const QString photo = QDir(work).filePath(QStringLiteral("DSC01234.JPG"));
    QFile file(photo);
    if (!file.open(QIODevice::WriteOnly) || file.write(cameraPhoto()) < 0)
        throw std::runtime_error("cannot write the sample photo");
    file.close();
    TExifInfo reader;
    TFormExifInfo window;
    // The report shows the window through the prompter; the script lets it
    // be grabbed while it is up.
    ScriptedPrompter prompter;
    prompter.answerModal(QDialog::Accepted, [&out](QDialog& dialog) {
        // From the report's first line, as the window opens.
        for (auto* area : dialog.findChildren<QAbstractScrollArea*>())
            area->verticalScrollBar()->setValue(0);
        settle(200);
        save(dialog, out, QStringLiteral("exif-info.png"));
    });
    const QFileInfo info(photo);
    ExifDetailReport(reader, window, prompter)
        .run(QDir::toNativeSeparators(info.absolutePath()), info.fileName());
}

void wardenixShot(SettingsStore& store, const QString& out)
{
    // No server here: the login is cancelled three times and the window
    // opens on its database page, as it does for a new administrator.
    ScriptedPrompter prompter;
    prompter.answerCancel().answerCancel().answerCancel().answerOk();
    {
        auto session = store.open();
        session->writeString(
            SettingsKeys::databaseName(),
            QStringLiteral("dbserver:/var/lib/firebird/3.0/data/LuxnoteV3/MilfolioV3.fdb"));
    }
    TDTMWardenix dm(store, prompter);
    TFormWardenix window(dm, store);
    window.show();
    settle(300);
    save(window, out, QStringLiteral("wardenix.png"));
}

void helpShot(const QString& helpFolder, const QString& work, const QString& out)
{
    const QString collection =
        HelpCollection::prepare(helpFolder, QDir(work).filePath(QStringLiteral("help")));
    if (collection.isEmpty()) {
        std::printf("no compiled guide in %s: help-window.png not made\n", qPrintable(helpFolder));
        return;
    }
    HelpWindow window(collection);
    window.resize(900, 600);
    window.showContext(HelpContexts::Title);
    settle(800);
    save(window, out, QStringLiteral("help-window.png"));
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Dates and day names as a Japanese user sees them.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    if (argc < 2) {
        std::fprintf(stderr, "usage: help_screenshots <output folder> [help folder]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString helpFolder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(out);
    QTemporaryDir work;
    // The user's own settings are never read or written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    try {
        const QString catalogue = work.filePath(QStringLiteral("demo.fdb"));
        CatalogueCreator::create({catalogue, QStringLiteral("SYSDBA"), QString()});
        {
            Database db;
            db.setDatabaseName(catalogue);
            db.setParams(CatalogueCreator::connectionParams(
                {catalogue, QStringLiteral("SYSDBA"), QString()}));
            db.open();
            DemoCatalogue::fill(db);
        }
        SettingsStore store = SettingsStore::atFile(work.filePath(QStringLiteral("Luxnote.conf")));
        {
            auto session = store.open();
            session->writeString(SettingsKeys::databaseName(), catalogue);
        }
        {
            ScriptedPrompter prompter;
            prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
            TDTMPhotoDiary dm(store, prompter, work.path());
            dm.DataModuleCreate();
            mainWindowShots(dm, out);
        }
        exifShot(work.path(), out);
        wardenixShot(store, out);
        if (!helpFolder.isEmpty())
            helpShot(helpFolder, work.path(), out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "help_screenshots: %s\n", error.what());
        return 1;
    }
    return 0;
}
