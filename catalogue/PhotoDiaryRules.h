#pragma once

#include "data/DataSet.h"

#include <QElapsedTimer>
#include <QObject>

class PhotoDiaryView;
class TDTMPhotoDiary;

// The rules every change of a photo record obeys, hooked into the photo
// dataset and its data source: a new record's id and registrant, the
// ownership rule for edit and delete, and keeping the main window's counter,
// registrant line, contest panel and record commands current.
class PhotoDiaryRules : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers on the data module's photo dataset and data source.
    explicit PhotoDiaryRules(TDTMPhotoDiary& dataModule);
    ~PhotoDiaryRules() override;

    // The main window once it exists; null while it does not (the
    // after-scroll and state-change handlers then do nothing). A new view is
    // brought up to date with the current record and state at once.
    void setView(PhotoDiaryView* view);
    PhotoDiaryView* view() const { return m_view; }

    static QString administrator() { return QStringLiteral("SYSDBA"); }
    static QString editRefusal() { return QStringLiteral("登録者とSYSDBA以外は修正できません。"); }
    static QString deleteRefusal()
    {
        return QStringLiteral("登録者とSYSDBA以外は削除できません。");
    }

    void IBDataSetPhotoDiaryNewRecord(DataSet& dataSet);
    // Throw AbortOperation, after the warning, for another user's record.
    void IBDataSetPhotoDiaryBeforeEdit(DataSet& dataSet);
    void IBDataSetPhotoDiaryBeforeDelete(DataSet& dataSet);
    void IBDataSetPhotoDiaryAfterScroll(DataSet& dataSet);
    void DsrPhotoLibraryStateChange(DataSet::State state);

    // The ownership rule: the registrant and the administrator may change a record.
    bool mayChange(const QString& registrant) const;

private:
    void checkOwner(DataSet& dataSet, const QString& refusal);
    // Whether the table's count kept from before will do however old it is,
    // or only within the reuse period.
    enum class CountReuse
    {
        IfFresh,
        AtAnyAge
    };
    int tableRecordCount(CountReuse kept);
    // The counter, contest panel and registrant line for the current record.
    void showRecord(DataSet& dataSet, CountReuse kept);
    void forgetCount() { m_count = -1; }

    TDTMPhotoDiary& m_dm;
    PhotoDiaryView* m_view = nullptr;
    // The table's count, reused for a moment while the user moves quickly
    // through the records: counting 50,000 rows takes longer than a frame.
    int m_count = -1;
    QElapsedTimer m_countAge;
    bool m_keptCountWillDo = false; // for the first scroll after a reopen
};
