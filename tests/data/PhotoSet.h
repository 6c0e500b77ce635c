/*
 * Sets up the photo dataset on a transaction of its own, with its five statements and two declared
 * date fields. It also gives helpers to reach a field by name and to post a minimal record keyed
 * from the generator. transaction is declared before dataSet, so it is constructed first and can
 * be handed to the dataset's constructor.
 */
#pragma once

#include "data/DataSet.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "tests/data/PhotoStatements.h"

#include <QDateTime>

// The photo dataset as the program sets it up, on its own transaction.
struct PhotoSet
{
    explicit PhotoSet(Database& db) : transaction(db), dataSet(db, transaction)
    {
        // Read-committed with record versions and nowait, so a lock conflict fails at once; the
        // default end action commits and keeps the transaction open.
        transaction.setParams({"read_committed", "rec_version", "nowait"});
        transaction.setDefaultAction(Transaction::EndAction::CommitRetaining);
        dataSet.setSelectSql(PhotoStatements::select());
        dataSet.setInsertSql(PhotoStatements::insert());
        dataSet.setModifySql(PhotoStatements::modify());
        dataSet.setDeleteSql(PhotoStatements::remove());
        dataSet.setRefreshSql(PhotoStatements::refresh());
        // Fields added here come first in the dataset's field list, in this order.
        Field* shot = dataSet.addField("SATUEIBI");
        shot->setDisplayLabel("撮影日");
        shot->setDisplayFormat("yyyy年m月d日(ddd) hh:mm:ss");
        dataSet.addField("SIMEKIRIBI")->setDisplayFormat("yyyy/m/d(ddd) ");
    }

    Field& f(const char* name) { return *dataSet.fieldByName(QString::fromLatin1(name)); }

    int nextId()
    {
        // Each call advances GEN_PHOTODIARY_ID by one through a separate statement on the same
        // transaction, so each call gets a new key.
        SqlStatement gen(transaction.database(), transaction);
        gen.setSql(
            QStringList{"SELECT GEN_ID(GEN_PHOTODIARY_ID, 1) AS TOUROKUID ", "FROM RDB$DATABASE"});
        gen.execute();
        gen.next();
        return gen.field("TOUROKUID").toInt();
    }

    // Appends and posts a minimal record; returns its id.
    int addPhoto(const QDateTime& shot, const QString& title, const QByteArray& picture = {})
    {
        // The key is drawn after append and set before post. commitRetaining then commits the row
        // while the dataset stays open.
        dataSet.append();
        const int id = nextId();
        f("TOUROKUID").setValue(id);
        f("SATUEIBI").setValue(shot);
        f("TITLE").setValue(title);
        f("REGISTRANT").setValue("SYSDBA");
        // An empty picture leaves GAZOU unset.
        if (!picture.isEmpty())
            f("GAZOU").setValue(picture);
        dataSet.post();
        transaction.commitRetaining();
        return id;
    }

    Transaction transaction;
    DataSet dataSet;
};
