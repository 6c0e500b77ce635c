/*
 * Wraps the sessions of another settings store so that, for one run, the catalogue name key reads
 * as a given name while every other key reads from the stored session. All writes pass through to
 * the underlying store. Writing the catalogue key clears a flag on the store itself, so that
 * session and every later one read the stored value again.
 */
#include "catalogue/CatalogueForRun.h"

#include "catalogue/SettingsKeys.h"

class CatalogueForRun::Session : public SettingsSession
{
public:
    Session(CatalogueForRun& store, std::unique_ptr<SettingsSession> stored)
        : m_store(store), m_stored(std::move(stored))
    {
    }

    std::optional<QString> text(const QString& section, const QString& name) const override
    {
        // The flag lives on the store, not the session, so clearing it holds across sessions.
        if (m_store.m_inForce && isCatalogue(section, name))
            return m_store.m_databaseName;
        return m_stored->text(section, name);
    }

    void setText(const QString& section, const QString& name, const QString& value) override
    {
        // Cleared even when the value written equals the run's name; the value still reaches the
        // store.
        if (isCatalogue(section, name))
            m_store.m_inForce = false;
        m_stored->setText(section, name, value);
    }

    void close() override { m_stored->close(); }

private:
    static bool isCatalogue(const QString& section, const QString& name)
    {
        const SettingsKey key = SettingsKeys::databaseName();
        return section == key.section && name == key.name;
    }

    CatalogueForRun& m_store;
    std::unique_ptr<SettingsSession> m_stored;
};

CatalogueForRun::CatalogueForRun(AbstractSettingsStore& stored, const QString& databaseName)
    : m_stored(stored), m_databaseName(databaseName)
{
}

std::unique_ptr<SettingsSession> CatalogueForRun::open()
{
    // Each session keeps a reference to this store, which must outlive it.
    return std::make_unique<Session>(*this, m_stored.open());
}
