#pragma once

// Test support for the record rules and commands: one user's data module on a
// temporary catalogue, a view that records what the rules show, and direct
// reads and writes through an attachment of its own.

#include "catalogue/PhotoDiaryView.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/TempCatalogue.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <array>
#include <memory>

// Every answer used, nothing unexpected, and the boxes shown (logins aside)
// had exactly these texts in this order.
inline void expectPromptTexts(const ScriptedPrompter& prompter, const QStringList& texts)
{
    EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    QStringList shown;
    for (const auto& call : prompter.calls())
        if (call.kind != PromptKind::Login)
            shown << call.text;
    EXPECT_EQ(shown, texts);
}

// What the rules last set on the main window.
class RecordingView : public PhotoDiaryView
{
public:
    void setRecordCounter(const QString& caption) override { counter = caption; }
    void setRegistrant(const QString& caption) override { registrant = caption; }
    void setContestPanelVisible(bool visible) override { contest = visible; }
    void setCommandsEnabled(const EnabledCommands& enabled) override
    {
        commands = {enabled.append, enabled.remove, enabled.post, enabled.cancel, enabled.refresh};
        pictures = enabled.pictures;
        ++commandChanges;
    }

    QString counter;
    QString registrant;
    bool contest = false;
    std::array<bool, 5> commands{};
    bool pictures = false;
    int commandChanges = 0;
};

// A data module logged in as `login` (granted everything unless SYSDBA).
class PhotoDiarySession
{
public:
    PhotoDiarySession(ScriptedPrompter& prompter, const TempCatalogue& catalogue,
                      const QString& login)
    {
        if (login.toUpper() != QStringLiteral("SYSDBA"))
            catalogue.grantAll(login);
        auto session = m_store.open();
        session->writeString(SettingsKeys::databaseName(), catalogue.path());
        session->close();
        prompter.answerLogin(login, QString());
        dm = std::make_unique<TDTMPhotoDiary>(m_store, prompter, m_dir.path());
        dm->DataModuleCreate();
    }

    DataSet& photos() const { return dm->IBDataSetPhotoDiary; }
    Field* field(const char* name) const { return photos().fieldByName(QLatin1String(name)); }

private:
    QTemporaryDir m_dir;
    SettingsStore m_store = SettingsStore::atFile(m_dir.filePath(QStringLiteral("Luxnote.conf")));

public:
    std::unique_ptr<TDTMPhotoDiary> dm;
};

// Rows written and read by SYSDBA through an attachment of its own, each call
// in a transaction of its own: what other users see of the catalogue.
namespace CatalogueRows {

inline int insert(const TempCatalogue& catalogue, const QDateTime& shot, const QString& registrant,
                  const QString& title, int contest = 0)
{
    auto db = catalogue.open();
    Transaction tr(*db);
    SqlStatement st(*db, tr);
    st.setSql(QStringLiteral(
        "insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE, OUBOSAKUHINKA) "
        "values (GEN_ID(GEN_PHOTODIARY_ID, 1), :S, :R, :T, :C) returning TOUROKUID"));
    st.setParam(QStringLiteral("S"), shot);
    st.setParam(QStringLiteral("R"), registrant.isNull() ? QVariant() : QVariant(registrant));
    st.setParam(QStringLiteral("T"), title);
    st.setParam(QStringLiteral("C"), contest);
    st.execute();
    const int id = st.field(0).toInt();
    st.close();
    tr.commit();
    return id;
}

inline QVariant value(const TempCatalogue& catalogue, const QString& sql)
{
    auto db = catalogue.open();
    Transaction tr(*db);
    SqlStatement st(*db, tr);
    st.setSql(sql);
    st.execute();
    const QVariant v = st.next() ? st.field(0) : QVariant();
    st.close();
    tr.commit();
    return v;
}

// The committed title of a record; null when there is no such record.
inline QVariant title(const TempCatalogue& catalogue, int id)
{
    return value(catalogue,
                 QStringLiteral("select TITLE from PHOTODIARY where TOUROKUID = %1").arg(id));
}

inline int count(const TempCatalogue& catalogue)
{
    return value(catalogue, QStringLiteral("select count(*) from PHOTODIARY")).toInt();
}

inline void execute(const TempCatalogue& catalogue, const QString& sql)
{
    runInOwnTransaction(*catalogue.open(), sql);
}

} // namespace CatalogueRows
