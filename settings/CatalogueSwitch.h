#pragma once

#include <QString>

class TDTMPhotoDiary;

// Moves the running program to another catalogue: the connection closed and
// opened anew with the login dialog, the current user taken from the login,
// and the datasets reopened in their order with the filters of start-up.
class CatalogueSwitch
{
public:
    explicit CatalogueSwitch(TDTMPhotoDiary& dataModule) : m_dm(dataModule) {}

    // Posts the records pending in the datasets and commits retaining, so
    // that closing the connection loses nothing and commits nothing by
    // accident. Throws when that fails; nothing is closed then.
    void keepPendingWork();

    // Closes the connection, names the new catalogue and opens it (the
    // login dialog asks), makes the login's user name in upper case the
    // current user and opens the photos (the select in force, on the first
    // record), the themes, the photographers and the two keyword lists,
    // with the catalogue's version read before them and announced after.
    // Throws when any of it fails: the connection is left closed, with the
    // new name, and the current user is the one before.
    void switchTo(const QString& databaseName);

private:
    void openDataSets();

    TDTMPhotoDiary& m_dm;
};
