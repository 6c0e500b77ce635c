/*
 * Each overload opens one transaction on the given attachment and runs its statements in order.
 * Commit is the last step, so it is reached only when every execute has returned.
 */
#include "OwnTransaction.h"

#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

void runInOwnTransaction(Database& db, const QStringList& statements)
{
    Transaction tr(db);
    for (const QString& sql : statements) {
        SqlStatement st(db, tr);
        st.setSql(sql);
        st.execute();
    }
    tr.commit();
}

void runInOwnTransaction(Database& db, const QString& sql, const QVariantMap& params)
{
    Transaction tr(db);
    SqlStatement st(db, tr);
    st.setSql(sql);
    // Each map entry is bound by its key name before the single execution.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        st.setParam(it.key(), it.value());
    st.execute();
    st.close();
    tr.commit();
}
