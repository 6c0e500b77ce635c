/*
 * Checks whether the settings already name a catalogue, and if not runs the first-run window in a
 * loop, turning its result into an Outcome. A new catalogue is made in the user data folder, or
 * the shipped demo is copied there once. Either way ends in store, which writes the file name
 * under the same key needed() reads, so the next start skips this. Failures throw
 * std::runtime_error with a Japanese message; run catches it, shows it through the prompter and
 * shows the window again.
 */
#include "firstrun/FirstRun.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/SettingsKeys.h"
#include "firstrun/FirstRunWindow.h"
#include "programinfo/ProgramInfo.h"
#include "prompt/Prompter.h"
#include "schema/CatalogueCreator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

FirstRun::Folders FirstRun::defaultFolders()
{
    // The user folder is LuxnoteV3 under Qt's generic writable data location; the demo is
    // demo/demo.fdb inside ProgramInfo::dataFolder().
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                QStringLiteral("/LuxnoteV3"),
            ProgramInfo::dataFolder() + QStringLiteral("/demo/demo.fdb")};
}

bool FirstRun::needed(AbstractSettingsStore& settings)
{
    const auto session = settings.open();
    const SettingsKey key = SettingsKeys::databaseName();
    const std::optional<QString> stored = session->text(key.section, key.name);
    // A missing key and a name of only spaces both count as no catalogue, so a stored "  " gives
    // true.
    return !stored || stored->trimmed().isEmpty();
}

FirstRun::FirstRun(AbstractSettingsStore& settings, Prompter& prompter, Folders folders)
    : m_settings(settings), m_prompter(prompter), m_folders(std::move(folders))
{
}

FirstRun::Outcome FirstRun::run()
{
    FirstRunWindow window;
    // The loop ends only through a return; a choice that throws reaches the catch, and the same
    // window object is shown again.
    for (;;) {
        const int choice = m_prompter.showModal(window);
        try {
            switch (choice) {
            case FirstRunWindow::NewCatalogue:
                createCatalogue();
                return Outcome::CatalogueReady;
            case FirstRunWindow::DemoCatalogue:
                openDemo();
                return Outcome::CatalogueReady;
            case FirstRunWindow::ServerCatalogue:
                // Nothing is made here; the caller leads the user to the settings window.
                return Outcome::ConnectInSettings;
            // Any other result, including a rejected window (0), means Quit.
            default:
                return Outcome::Quit;
            }
        } catch (const std::exception& e) {
            m_prompter.error(QString::fromUtf8(e.what()));
        }
    }
}

QString FirstRun::createCatalogue()
{
    const QDir folder(m_folders.userData);
    // mkpath creates missing parents too and succeeds when the folder already exists.
    if (!folder.mkpath(QStringLiteral(".")))
        throw std::runtime_error(QStringLiteral("フォルダー %1 を作成できませんでした。")
                                     .arg(QDir::toNativeSeparators(m_folders.userData))
                                     .toStdString());
    // A catalogue left from an earlier start is never written over.
    QString path = folder.filePath(QStringLiteral("catalogue.fdb"));
    // With catalogue.fdb and catalogue2.fdb present, the loop settles on catalogue3.fdb.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("catalogue%1.fdb").arg(n));
    try {
        CatalogueCreator::Target target;
        target.database = path;
        CatalogueCreator::create(target);
    } catch (const std::exception& e) {
        // A half-made file is removed, so the next try takes the same name again instead of
        // skipping to the next number.
        QFile::remove(path);
        throw std::runtime_error(
            (QStringLiteral("カタログを作成できませんでした。\r\n") + QString::fromUtf8(e.what()))
                .toStdString());
    }
    // The settings are written only after the catalogue exists, so a failed create leaves needed()
    // true.
    store(path);
    return path;
}

QString FirstRun::openDemo()
{
    if (!QFileInfo(m_folders.shippedDemo).isFile())
        throw std::runtime_error(QStringLiteral("デモカタログが見つかりません。\r\n%1")
                                     .arg(QDir::toNativeSeparators(m_folders.shippedDemo))
                                     .toStdString());
    const QDir folder(m_folders.userData);
    const QString path = folder.filePath(QStringLiteral("demo.fdb"));
    // An earlier copy is kept with the user's changes; the shipped file is copied only the first
    // time.
    if (!QFileInfo::exists(path)) {
        // The copy is tried only once the folder exists; either failure gives the same message
        // naming the target path.
        if (!folder.mkpath(QStringLiteral(".")) || !QFile::copy(m_folders.shippedDemo, path))
            throw std::runtime_error(QStringLiteral("デモカタログをコピーできませんでした。\r\n%1")
                                         .arg(QDir::toNativeSeparators(path))
                                         .toStdString());
        // The shipped file is read-only; the user's copy is theirs to change.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    store(path);
    return path;
}

void FirstRun::store(const QString& databaseName)
{
    // Each store opens its own session and closes it right after the one write.
    auto session = m_settings.open();
    session->writeString(SettingsKeys::databaseName(), databaseName);
    session->close();
}
