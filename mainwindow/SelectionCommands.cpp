#include "mainwindow/SelectionCommands.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "data/AbortOperation.h"
#include "data/DatabaseError.h"
#include "mainwindow/RecordCommands.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QCursor>
#include <QScopeGuard>

DataSet& SelectionCommands::photos() const
{
    return m_dm.IBDataSetPhotoDiary;
}

bool SelectionCommands::postPending()
{
    DataSet& ds = photos();
    if (!ds.isActive())
        return true;
    try {
        ds.updateRecord();
        if (ds.state() != DataSet::State::Edit && ds.state() != DataSet::State::Insert)
            return true;
        ds.post();
    } catch (const AbortOperation&) {
        return false;
    } catch (const DatabaseError& e) {
        Prompter::instance().error(RecordCommands::postFailure() + QStringLiteral("\r\n") +
                                   e.message());
        return false;
    }
    return true;
}

void SelectionCommands::reopen(const QStringList& statement, const QVariantMap& params)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    DataSet& ds = photos();
    ds.close();
    ds.setSelectSql(statement);
    ds.setSelectParams(params);
    ds.open();
}

bool SelectionCommands::showAll()
{
    if (!postPending())
        return false;
    reopen(RecordSelection::allRecordsStatement(), {});
    return true;
}

std::optional<int> SelectionCommands::select(const SelectionInput& input)
{
    const auto built = RecordSelection::build(input);
    if (const auto* refusal = std::get_if<RecordSelection::Refusal>(&built)) {
        Prompter::instance().message(refusal->kind, {}, refusal->text, MessageButtons::Ok);
        return std::nullopt;
    }
    if (!postPending())
        return std::nullopt;
    const auto& query = std::get<RecordSelection::Query>(built);
    reopen(RecordSelection::selectStatement(query.where), query.params);
    const int count = photos().recordCount();
    if (count == 0)
        Prompter::instance().information(RecordSelection::nothingFound());
    return count;
}
