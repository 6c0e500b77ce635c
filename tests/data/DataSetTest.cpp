/*
 * Tests for the data set over the photo table: appending, modifying, deleting and reading back
 * every column, and where keys and server defaults come from. They also cover lazy blob reads and
 * the size-limited blob cache, and refusing a row that another attachment changed. The rest check
 * hooks that veto or fail, navigation, posting before a move or close, the suspended notifications
 * of data sources, and transaction end actions. Most tests use the empty catalogue from the
 * fixture. The ones that depend on the 20 demo photos open a demo catalogue of their own, and the
 * conflict tests open a second attachment to the same file.
 */
#include "data/DataSet.h"
#include "data/AbortOperation.h"
#include "data/DataSource.h"
#include "data/DatabaseError.h"
#include "tests/data/PhotoSet.h"
#include "tests/support/TempCatalogue.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A fixed shooting time keeps records and their order by SATUEIBI reproducible; later records are
// offset from it by days.
const QDateTime kShot(QDate(2024, 3, 9), QTime(10, 5, 0));

// Every column of a photo record, with a value that is not the default.
QVariantMap fullRecord()
{
    // These 23 values plus TOUROKUID make up the 24 columns checked below. The picture bytes are
    // given with an explicit length of 2 + 7 + 2 = 11.
    return {{"BIKOU", "応募済み。\r\n結果発表待ち。"},
            {"CAMERA", "EOS R6"},
            {"DIRNAME", "/home/photo/2024/03"},
            {"FILENAME", "IMG_1234.JPG"},
            {"GAZOU", QByteArray("\xFF\xD8picture\xFF\xD9", 11)},
            {"HOZONBI", QDate(2024, 3, 11)},
            {"JUUYOU", 1},
            {"MAKER", "Canon"},
            {"OKINIIRI", 0},
            {"OUBOBI", QDate(2024, 4, 1)},
            {"OUBOSAKI", "全国風景写真コンテスト"},
            {"OUBOSAKUHINKA", 1},
            {"OUBOTHEME", "春"},
            {"OUBOTITLE", "早咲きの桜並木"},
            {"REGISTRANT", "YAMADA"},
            {"SATUEIBI", kShot},
            {"SATUEISHA", "山田　太郎"},
            {"SATUEITI", "河津町　河津川沿い"},
            {"SATUEIYOUSI", "河津桜と菜の花の競演。"},
            {"SIMEKIRIBI", QDate(2024, 5, 9)},
            {"THEME", "花"},
            {"TITLE", "桜並木"},
            {"KEYWORD", "桜"}};
}

// The raw stored value of a column, compared with QVariant equality.
QVariant stored(PhotoSet& p, const QString& name)
{
    return p.dataSet.fieldByName(name)->value();
}

// Starts with an empty catalogue, so a freshly opened dataset has no rows.
class DataSetTest : public ::testing::Test
{
protected:
    TempCatalogue catalogue;
    std::unique_ptr<Database> db = catalogue.open();
    PhotoSet photos{*db};
};

TEST_F(DataSetTest, FiveStatementsAppendModifyDeleteAndReReadAllColumns)
{
    photos.dataSet.open();
    ASSERT_TRUE(photos.dataSet.isEmpty());
    photos.dataSet.append();
    // The key is taken from the generator once the append has started, and is set on the new
    // record explicitly.
    const int id = photos.nextId();
    photos.f("TOUROKUID").setValue(id);
    const QVariantMap record = fullRecord();
    for (auto it = record.begin(); it != record.end(); ++it)
        photos.dataSet.fieldByName(it.key())->setValue(it.value());
    photos.dataSet.post();
    // commitRetaining makes the row visible to the reader below while keeping this dataset open.
    photos.transaction.commitRetaining();

    // A second dataset reads the record back with all 24 columns.
    PhotoSet reader(*db);
    reader.dataSet.open();
    ASSERT_EQ(reader.dataSet.recordCount(), 1);
    EXPECT_EQ(reader.dataSet.fields().size(), 24);
    for (auto it = record.begin(); it != record.end(); ++it)
        EXPECT_EQ(stored(reader, it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(reader.f("TOUROKUID").asInteger(), id);

    // Modify: every column but the key; blobs not touched go back by id.
    const BlobId picture = reader.f("GAZOU").blobId();
    reader.dataSet.edit();
    reader.f("TITLE").setValue("夕暮れの桜並木");
    reader.f("OUBOSAKUHINKA").setValue(0);
    reader.f("BIKOU").clear();
    reader.dataSet.post();
    reader.transaction.commitRetaining();
    EXPECT_EQ(reader.f("GAZOU").blobId(), picture);

    // A full commit closes the dataset, as the CommitRetaining test shows, so it is reopened to
    // read the reader's committed changes.
    photos.transaction.commit();
    photos.dataSet.open();
    EXPECT_EQ(photos.f("TITLE").asString(), "夕暮れの桜並木");
    EXPECT_EQ(photos.f("OUBOSAKUHINKA").asInteger(), 0);
    EXPECT_TRUE(photos.f("BIKOU").isNull());
    EXPECT_EQ(photos.f("GAZOU").asBytes(), record["GAZOU"].toByteArray());
    EXPECT_EQ(photos.f("TOUROKUID").asInteger(), id);

    photos.dataSet.deleteRecord();
    photos.transaction.commit();
    photos.dataSet.open();
    EXPECT_TRUE(photos.dataSet.isEmpty());
}

TEST_F(DataSetTest, PostReadsTheRowBackWithTheRefreshStatement)
{
    photos.dataSet.open();
    photos.addPhoto(kShot, "題名");
    // Stored text is read back, not kept from the buffer: the database pads
    // nothing here, but the blob becomes a stored blob with an id.
    photos.dataSet.edit();
    photos.f("SATUEIYOUSI").setValue("メモ");
    photos.dataSet.post();
    EXPECT_FALSE(photos.f("SATUEIYOUSI").blobId().isNull());
    EXPECT_EQ(photos.f("SATUEIYOUSI").asString(), "メモ");
    // REGISTRANT was never set by the test. Its value comes from the row that was read back after
    // the post.
    EXPECT_EQ(photos.f("REGISTRANT").asString(), "SYSDBA");
}

TEST_F(DataSetTest, IdComesFromTheGeneratorAndNeverChangesOnEdit)
{
    photos.dataSet.open();
    const int first = photos.addPhoto(kShot, "一枚目");
    const int second = photos.addPhoto(kShot.addDays(1), "二枚目");
    // Consecutive generator values, so two adds give ids that differ by one.
    EXPECT_EQ(second, first + 1);
    ASSERT_TRUE(photos.dataSet.locate("TOUROKUID", first));
    photos.dataSet.edit();
    photos.f("TITLE").setValue("変更");
    // SATUEIBI is the sort column; changing it moves the record, yet the key must stay the same.
    photos.f("SATUEIBI").setValue(kShot.addYears(1));
    photos.dataSet.post();
    EXPECT_EQ(photos.f("TOUROKUID").asInteger(), first);
    photos.transaction.commit();
    photos.dataSet.open();
    ASSERT_TRUE(photos.dataSet.locate("TITLE", "変更"));
    EXPECT_EQ(photos.f("TOUROKUID").asInteger(), first);
}

TEST_F(DataSetTest, EmptyShootingDateFailsThePostBeforeAnythingIsSent)
{
    // An insert statement the server would refuse shows whether it was sent.
    photos.dataSet.setInsertSql({"insert into NO_SUCH_TABLE (TOUROKUID) values (:TOUROKUID)"});
    photos.dataSet.open();
    EXPECT_TRUE(photos.f("SATUEIBI").required());
    photos.dataSet.append();
    photos.f("TOUROKUID").setValue(photos.nextId());
    photos.f("TITLE").setValue("撮影日なし");
    try {
        photos.dataSet.post();
        FAIL() << "post succeeded";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Constraint);
        EXPECT_TRUE(e.message().contains("撮影日")) << e.what();
    }
    // The failed post leaves the record in insert state with the typed values kept, so the user
    // can correct it and try again.
    EXPECT_EQ(photos.dataSet.state(), DataSet::State::Insert);
    EXPECT_EQ(photos.f("TITLE").asString(), "撮影日なし");
    photos.dataSet.cancel();
    EXPECT_TRUE(photos.dataSet.isEmpty());
}

TEST_F(DataSetTest, CommitRetainingKeepsDatasetsOpenAndAFullCommitClosesThem)
{
    TempCatalogue demo(true);
    auto demoDb = demo.open();
    PhotoSet p(*demoDb);
    p.dataSet.open();
    // Two moves from the first record give recNo 3, and that position survives commitRetaining.
    p.dataSet.next();
    p.dataSet.next();
    p.transaction.commitRetaining();
    EXPECT_EQ(p.dataSet.state(), DataSet::State::Browse);
    EXPECT_EQ(p.dataSet.recNo(), 3);
    p.dataSet.last();
    EXPECT_EQ(p.dataSet.recNo(), 20);
    p.transaction.commit();
    EXPECT_EQ(p.dataSet.state(), DataSet::State::Inactive);
}

TEST_F(DataSetTest, TwoAttachmentsSeeEachOthersCommittedRowsAfterRefresh)
{
    // A second attachment to the same catalogue file, with its own transaction.
    auto otherDb = catalogue.open();
    PhotoSet other(*otherDb);
    photos.dataSet.open();
    other.dataSet.open();

    photos.addPhoto(kShot, "こちら");
    other.addPhoto(kShot.addDays(1), "あちら");
    // The other attachment's row is not seen until it has committed and this dataset has been
    // reopened.
    EXPECT_EQ(photos.dataSet.recordCount(), 1);

    for (PhotoSet* p : {&photos, &other}) {
        p->transaction.commit();
        p->dataSet.open();
        EXPECT_EQ(p->dataSet.recordCount(), 2);
        EXPECT_TRUE(p->dataSet.locate("TITLE", "こちら"));
        EXPECT_TRUE(p->dataSet.locate("TITLE", "あちら"));
    }
}

TEST_F(DataSetTest, BlobIsReadOnlyWhenAFieldAsksAndThenComesFromTheCache)
{
    TempCatalogue demo(true);
    auto demoDb = demo.open();
    PhotoSet p(*demoDb);
    p.dataSet.open();
    // Walking every record and testing only isNull never reads blob contents, so the read count
    // and the cache size stay at 0.
    while (!p.dataSet.eof()) {
        EXPECT_FALSE(p.f("GAZOU").isNull());
        EXPECT_FALSE(p.f("TITLE").asString().isEmpty());
        p.dataSet.next();
    }
    p.dataSet.last();
    EXPECT_EQ(p.dataSet.blobReads(), 0);
    EXPECT_EQ(p.dataSet.blobCache().bytes(), 0);

    const QByteArray picture = p.f("GAZOU").asBytes();
    EXPECT_TRUE(picture.startsWith("\xFF\xD8"));
    EXPECT_EQ(p.dataSet.blobReads(), 1);
    // A second access to the same picture is answered from the cache, so the count stays at 1.
    // SATUEIYOUSI is a separate blob and makes the second read.
    EXPECT_EQ(p.f("GAZOU").value().toByteArray(), picture);
    EXPECT_EQ(p.dataSet.blobReads(), 1);
    EXPECT_EQ(p.f("SATUEIYOUSI").asString(), "水面に映る新緑。");
    EXPECT_EQ(p.dataSet.blobReads(), 2);

    // The cache keeps to its limit, dropping the least recently used.
    const qint64 limit = 3 * picture.size() / 2;
    p.dataSet.blobCache().setLimit(limit);
    for (int i = 0; i < 5; ++i) {
        p.dataSet.prior();
        EXPECT_TRUE(p.f("GAZOU").asBytes().startsWith("\xFF\xD8"));
        EXPECT_LE(p.dataSet.blobCache().bytes(), limit);
    }
    EXPECT_EQ(p.dataSet.blobReads(), 7);
    p.dataSet.last();
    EXPECT_EQ(p.f("GAZOU").asBytes(), picture);
    EXPECT_EQ(p.dataSet.blobReads(), 8);
}

// A picture up to the given length is read at once and cached; a longer
// one is left unread, to be read later on another thread, whole.
TEST_F(DataSetTest, BlobSourceReadsNowOnlyUpToTheLimit)
{
    TempCatalogue demo(true);
    auto demoDb = demo.open();
    qint64 length = 0;
    {
        PhotoSet other(*demoDb);
        other.dataSet.open();
        other.dataSet.last();
        length = other.f("GAZOU").asBytes().size();
    }
    PhotoSet p(*demoDb);
    p.dataSet.open();
    p.dataSet.last();
    ASSERT_GT(length, 2);

    // A limit one byte below the picture's length leaves it unread, with unknown size -1 and no
    // read counted. read() later returns the whole picture.
    const BlobSource later = p.f("GAZOU").blobSource(length - 1);
    EXPECT_FALSE(later.isKnown());
    EXPECT_EQ(later.size(), -1);
    EXPECT_EQ(p.dataSet.blobReads(), 0);
    EXPECT_EQ(later.read().size(), length);

    // A limit equal to the length reads the picture at once, so its size is known. After both
    // sources have been read the count is 1.
    const BlobSource now = p.f("GAZOU").blobSource(length);
    ASSERT_TRUE(now.isKnown());
    EXPECT_EQ(now.size(), length);
    EXPECT_TRUE(now.read().startsWith("\xFF\xD8"));
    EXPECT_EQ(p.dataSet.blobReads(), 1);
    // A limit of 0 still answers from the cache, without another read.
    EXPECT_EQ(p.f("GAZOU").blobSource(0).size(), length) << "from the cache";
    EXPECT_EQ(p.dataSet.blobReads(), 1);
}

// The lost-update check: another attachment changes or deletes the row
// after we read it; our modify or delete must fail and write nothing.
struct ConflictCase
{
    const char* name;
    bool otherDeletes;
    const char* otherChange; // statement run by the other attachment
    bool weDelete;
};

void PrintTo(const ConflictCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the fixture with gtest's parameter support, so each case gets a fresh empty catalogue.
class LostUpdateTest : public DataSetTest, public ::testing::WithParamInterface<ConflictCase>
{
};

TEST_P(LostUpdateTest, RefusesARowAnotherAttachmentChangedOrDeleted)
{
    const ConflictCase c = GetParam();
    photos.dataSet.open();
    const int id = photos.addPhoto(kShot, "元の題名", QByteArray("\xFF\xD8old", 5));

    auto otherDb = catalogue.open();
    Transaction other(*otherDb);
    SqlStatement change(*otherDb, other);
    change.setSql(QString::fromUtf8(c.otherChange));
    // Only the picture-replacing statement has a GAZOU parameter.
    if (change.hasParam("GAZOU"))
        change.setParam("GAZOU", QByteArray("\xFF\xD8new", 5));
    change.setParam("ID", id);
    change.execute();
    // The other change is committed before we act, so our attempt meets a row that differs from
    // what we read.
    other.commit();

    try {
        if (c.weDelete) {
            photos.dataSet.deleteRecord();
        } else {
            photos.dataSet.edit();
            photos.f("TITLE").setValue("こちらの変更");
            photos.dataSet.post();
        }
        FAIL() << "the operation went through";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Conflict);
        EXPECT_TRUE(e.message().contains("他のユーザー")) << e.what();
    }
    // A refused delete leaves the dataset in browse state. A refused modify stays in edit state
    // with the typed title kept.
    EXPECT_EQ(photos.dataSet.state(), c.weDelete ? DataSet::State::Browse : DataSet::State::Edit);
    photos.transaction.rollback();

    // A fresh transaction on the other attachment checks that nothing of ours was written.
    Transaction check(*otherDb);
    SqlStatement read(*otherDb, check);
    read.setSql("select TITLE from PHOTODIARY where TOUROKUID = :ID");
    read.setParam("ID", id);
    read.execute();
    if (c.otherDeletes) {
        EXPECT_FALSE(read.next());
    } else {
        ASSERT_TRUE(read.next());
        EXPECT_NE(read.field(0).toString(), "こちらの変更");
    }
}

// The cases cover a changed title, a title set to null, a replaced picture with the title
// untouched, and a deleted row. Each is met by a modify, and the changed and deleted rows also by
// a delete.
INSTANTIATE_TEST_SUITE_P(
    Cases, LostUpdateTest,
    ::testing::Values(
        ConflictCase{"ChangedThenModified", false,
                     "update PHOTODIARY set TITLE = 'あちらの変更' where TOUROKUID = :ID", false},
        ConflictCase{"NullSetThenModified", false,
                     "update PHOTODIARY set TITLE = null where TOUROKUID = :ID", false},
        ConflictCase{"PictureReplacedThenModified", false,
                     "update PHOTODIARY set GAZOU = :GAZOU where TOUROKUID = :ID", false},
        ConflictCase{"DeletedThenModified", true, "delete from PHOTODIARY where TOUROKUID = :ID",
                     false},
        ConflictCase{"ChangedThenDeleted", false,
                     "update PHOTODIARY set SATUEITI = '別の場所' where TOUROKUID = :ID", true},
        ConflictCase{"DeletedThenDeleted", true, "delete from PHOTODIARY where TOUROKUID = :ID",
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// The second round only succeeds if the first post left the record's read values matching the
// stored row; a stale read would be taken for a conflict. The picture must survive both rounds.
TEST_F(DataSetTest, UnchangedRowIsModifiedAndItsPictureKept)
{
    photos.dataSet.open();
    const QByteArray picture("\xFF\xD8same", 6);
    photos.addPhoto(kShot, "題名", picture);
    for (int round = 0; round < 2; ++round) {
        photos.dataSet.edit();
        photos.f("TITLE").setValue(QString("題名%1").arg(round));
        photos.dataSet.post();
        photos.transaction.commitRetaining();
    }
    photos.transaction.commit();
    photos.dataSet.open();
    EXPECT_EQ(photos.f("TITLE").asString(), "題名1");
    EXPECT_EQ(photos.f("GAZOU").asBytes(), picture);
}

TEST_F(DataSetTest, VetoInBeforeEditOrDeleteLeavesTheRecordAsItWas)
{
    photos.dataSet.open();
    photos.addPhoto(kShot, "他人の写真");
    int edits = 0;
    // The hook throws on the first call. The test checks that it ran exactly once and that the
    // dataset never left browse state.
    photos.dataSet.setBeforeEdit([&edits](DataSet&) {
        ++edits;
        throw AbortOperation();
    });
    photos.dataSet.setBeforeDelete([](DataSet&) { throw AbortOperation(); });
    QSignalSpy states(&photos.dataSet, &DataSet::stateChanged);

    EXPECT_THROW(photos.dataSet.edit(), AbortOperation);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(photos.dataSet.state(), DataSet::State::Browse);
    // After the vetoed edit the dataset is not editable, so setting a field throws and the stored
    // title stays.
    EXPECT_THROW(photos.f("TITLE").setValue("書き換え"), DatabaseError);
    EXPECT_EQ(photos.f("TITLE").asString(), "他人の写真");
    EXPECT_THROW(photos.dataSet.deleteRecord(), AbortOperation);
    EXPECT_EQ(photos.dataSet.recordCount(), 1);
    // No state change was signalled, not even a brief one.
    EXPECT_EQ(states.count(), 0);
}

TEST_F(DataSetTest, FailingNewRecordHookUndoesTheAppend)
{
    photos.dataSet.open();
    photos.addPhoto(kShot, "前の写真");
    // The new-record hook runs inside append. When it throws, the append is undone and the
    // previous record is current again.
    photos.dataSet.setOnNewRecord([](DataSet&) { throw DatabaseError("generator missing"); });
    EXPECT_THROW(photos.dataSet.append(), DatabaseError);
    EXPECT_EQ(photos.dataSet.state(), DataSet::State::Browse);
    EXPECT_EQ(photos.f("TITLE").asString(), "前の写真");
}

TEST_F(DataSetTest, NavigationRecNoLocateAndCancelledAppend)
{
    TempCatalogue demo(true);
    auto demoDb = demo.open();
    PhotoSet p(*demoDb);
    int scrolls = 0;
    // The scroll hook runs once on open. A prior on the first record does not move, so it does not
    // run again.
    p.dataSet.setAfterScroll([&scrolls](DataSet&) { ++scrolls; });
    p.dataSet.open();
    EXPECT_EQ(scrolls, 1);
    EXPECT_TRUE(p.dataSet.bof());
    EXPECT_FALSE(p.dataSet.eof());
    EXPECT_EQ(p.dataSet.recNo(), 1);
    EXPECT_EQ(p.f("TITLE").asString(), "初日の富士");

    p.dataSet.prior();
    EXPECT_TRUE(p.dataSet.bof());
    EXPECT_EQ(scrolls, 1);

    p.dataSet.last();
    EXPECT_TRUE(p.dataSet.eof());
    EXPECT_EQ(p.dataSet.recNo(), 20);
    EXPECT_EQ(p.dataSet.recordCount(), 20);
    p.dataSet.next();
    // next at the last record stays at 20 and keeps eof set.
    EXPECT_TRUE(p.dataSet.eof());
    EXPECT_EQ(p.dataSet.recNo(), 20);

    ASSERT_TRUE(p.dataSet.locate("SATUEIBI", QDateTime(QDate(2024, 8, 3), QTime(13, 0))));
    EXPECT_EQ(p.f("TITLE").asString(), "夏空と向日葵");
    EXPECT_EQ(p.dataSet.recNo(), 9);
    ASSERT_TRUE(
        p.dataSet.locate(QStringList{"THEME", "KEYWORD"}, QVariantList{"鉄道", "ローカル線"}));
    EXPECT_TRUE(p.dataSet.locate("OUBOSAKI", QVariant()));
    EXPECT_FALSE(p.dataSet.locate("TITLE", "ない題名"));
    // The failed locate leaves the dataset on record 1, which the null-OUBOSAKI locate had found.
    EXPECT_EQ(p.dataSet.recNo(), 1); // the first record has no contest

    p.dataSet.setRecNo(5);
    const QString fifth = p.f("TITLE").asString();
    // The appended record is numbered one past the 20 rows. cancel returns to record 5 with its
    // values.
    p.dataSet.append();
    EXPECT_EQ(p.dataSet.recNo(), 21);
    EXPECT_TRUE(p.f("TITLE").isNull());
    p.dataSet.cancel();
    EXPECT_EQ(p.dataSet.recNo(), 5);
    EXPECT_EQ(p.f("TITLE").asString(), fifth);
}

TEST_F(DataSetTest, MovingPostsThePendingChange)
{
    photos.dataSet.open();
    photos.addPhoto(kShot, "一");
    photos.addPhoto(kShot.addDays(1), "二");
    photos.dataSet.first();
    photos.dataSet.edit();
    photos.f("TITLE").setValue("一の変更");
    // Moving to another record posts the pending edit first, so the state is browse afterwards and
    // the change is stored.
    photos.dataSet.next();
    EXPECT_EQ(photos.dataSet.state(), DataSet::State::Browse);
    photos.dataSet.first();
    EXPECT_EQ(photos.f("TITLE").asString(), "一の変更");
}

// The owner commits in the write hook; a write whose commit fails is not
// taken as done: the move does not happen and the record stays as typed.
TEST_F(DataSetTest, AFailingWriteHookLeavesTheRecordAsTypedAndTheRowsAsTheyWere)
{
    photos.dataSet.open();
    photos.addPhoto(kShot, "一");
    photos.addPhoto(kShot.addDays(1), "二");
    int writes = 0;
    // The hook rolls back the work of the write and then throws, so the dataset must undo the move
    // or post that triggered it.
    photos.dataSet.setAfterWrite([&](DataSet&) {
        ++writes;
        photos.transaction.rollbackRetaining(); // as an owner undoes a failed commit
        throw DatabaseError("commit failed", DatabaseError::Category::Connection);
    });

    photos.dataSet.first();
    photos.dataSet.edit();
    photos.f("TITLE").setValue("一の変更");
    EXPECT_THROW(photos.dataSet.next(), DatabaseError);
    EXPECT_EQ(photos.dataSet.state(), DataSet::State::Edit);
    EXPECT_EQ(photos.dataSet.recNo(), 1);
    EXPECT_EQ(photos.f("TITLE").asString(), "一の変更");
    EXPECT_EQ(photos.f("TITLE").oldValue().toString(), "一");

    photos.dataSet.cancel();
    photos.dataSet.append();
    const int id = photos.nextId();
    photos.f("TOUROKUID").setValue(id);
    photos.f("SATUEIBI").setValue(kShot.addDays(2));
    photos.f("TITLE").setValue("三");
    EXPECT_THROW(photos.dataSet.post(), DatabaseError);
    EXPECT_EQ(photos.dataSet.state(), DataSet::State::Insert);
    EXPECT_EQ(photos.f("TITLE").asString(), "三");
    // The failed insert still counts as a fetched row, next to the two existing ones.
    EXPECT_EQ(photos.dataSet.rowsFetched(), 3); // the two rows and the insert

    photos.dataSet.cancel();
    photos.dataSet.first();
    EXPECT_THROW(photos.dataSet.deleteRecord(), DatabaseError);
    EXPECT_EQ(photos.dataSet.recordCount(), 2);
    EXPECT_EQ(photos.f("TITLE").asString(), "一");
    // One hook call for each of the three failed writes: the move, the post and the delete.
    EXPECT_EQ(writes, 3);

    // Once the hook lets it through, the same typing posts as usual.
    photos.dataSet.setAfterWrite({});
    photos.dataSet.edit();
    photos.f("TITLE").setValue("一の変更");
    photos.dataSet.next();
    photos.dataSet.first();
    EXPECT_EQ(photos.f("TITLE").asString(), "一の変更");
}

TEST_F(DataSetTest, DisabledControlsHearNothingUntilEnabledAgain)
{
    TempCatalogue demo(true);
    auto demoDb = demo.open();
    PhotoSet p(*demoDb);
    DataSource source;
    source.setDataSet(&p.dataSet);
    QSignalSpy data(&source, &DataSource::dataChanged);
    QSignalSpy states(&source, &DataSource::stateChanged);
    int hooks = 0;
    p.dataSet.setAfterScroll([&hooks](DataSet&) { ++hooks; });

    p.dataSet.open();
    EXPECT_EQ(states.count(), 1);
    EXPECT_GE(data.count(), 1);
    data.clear();

    // Disabling nests. Only the second enableControls resumes notifications, and it emits one
    // dataChanged with a null field for all the moves in between.
    p.dataSet.disableControls();
    p.dataSet.disableControls();
    p.dataSet.next();
    p.dataSet.last();
    p.dataSet.enableControls();
    EXPECT_EQ(data.count(), 0);
    // One hook call for the open, one for next and one for last; the hooks are not suspended with
    // the controls.
    EXPECT_EQ(hooks, 3); // the owner's hook still runs
    p.dataSet.enableControls();
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(data.at(0).at(0).value<Field*>(), nullptr);

    data.clear();
    p.dataSet.edit();
    p.f("TITLE").setValue("変更");
    ASSERT_EQ(data.count(), 1);
    // A single field change is reported with that field's pointer.
    EXPECT_EQ(data.at(0).at(0).value<Field*>(), &p.f("TITLE"));

    // With the data source disabled, the cancel reaches none of its listeners.
    source.setEnabled(false);
    data.clear();
    p.dataSet.cancel();
    EXPECT_EQ(data.count(), 0);
}

} // namespace

TEST_F(DataSetTest, ClosingOrReselectingPostsThePendingRecordFirst)
{
    photos.dataSet.open();
    const int id = photos.addPhoto(QDateTime(QDate(2024, 1, 2), QTime(3, 4)), "元");
    photos.dataSet.edit();
    photos.f("TITLE").setValue("閉じる前");
    // close posts the pending edit before closing.
    photos.dataSet.close();
    EXPECT_FALSE(photos.dataSet.isActive());
    photos.dataSet.open();
    ASSERT_TRUE(photos.dataSet.locate("TOUROKUID", id));
    EXPECT_EQ(photos.f("TITLE").asString(), "閉じる前");

    photos.dataSet.edit();
    photos.f("TITLE").setValue("選び直す前");
    // An extra empty line changes the select statement. Reopening after that posts the pending
    // edit before reselecting.
    photos.dataSet.setSelectSql(PhotoStatements::select() << "");
    photos.dataSet.open();
    ASSERT_TRUE(photos.dataSet.locate("TOUROKUID", id));
    EXPECT_EQ(photos.f("TITLE").asString(), "選び直す前");

    // A post that fails stops the close: the record stays as typed.
    photos.dataSet.edit();
    // Clearing the required shooting date makes the post fail, so close throws and the dataset
    // stays open in edit state.
    photos.f("SATUEIBI").clear();
    EXPECT_THROW(photos.dataSet.close(), DatabaseError);
    EXPECT_EQ(photos.dataSet.state(), DataSet::State::Edit);
    EXPECT_EQ(photos.f("TITLE").asString(), "選び直す前");
}

TEST_F(DataSetTest, ATransactionLeftByAnExceptionRollsBack)
{
    // Counts the rows titled '途中' in a transaction of its own that commits right away, to see only
    // committed data.
    auto titles = [this] {
        Transaction read(*db);
        SqlStatement st(*db, read);
        st.setSql(QStringLiteral("select count(*) from PHOTODIARY where TITLE = '途中'"));
        st.execute();
        st.next();
        const int n = st.field(0).toInt();
        st.close();
        read.commit();
        return n;
    };
    try {
        Transaction work(*db);
        // Even with Commit as the default end action, leaving the scope by the exception rolls the
        // insert back.
        work.setDefaultAction(Transaction::EndAction::Commit);
        work.start();
        SqlStatement insert(*db, work);
        insert.setSql(QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, TITLE) values "
                                     "(GEN_ID(GEN_PHOTODIARY_ID, 1), CURRENT_TIMESTAMP, '途中')"));
        insert.execute();
        throw std::runtime_error("half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(titles(), 0);

    {
        // Left without an explicit end, it rolls back too.
        Transaction work(*db);
        work.start();
        SqlStatement insert(*db, work);
        insert.setSql(QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, TITLE) values "
                                     "(GEN_ID(GEN_PHOTODIARY_ID, 1), CURRENT_TIMESTAMP, '途中')"));
        insert.execute();
    }
    EXPECT_EQ(titles(), 0);
}

TEST_F(DataSetTest, BlobsOfFetchedRowsAreFoundByTheirKeyAfterACommitRetaining)
{
    photos.dataSet.open();
    const int first =
        photos.addPhoto(QDateTime(QDate(2024, 1, 1), QTime(1, 0)), "一", "\xFF\xD8一");
    photos.addPhoto(QDateTime(QDate(2024, 1, 2), QTime(1, 0)), "二", "\xFF\xD8二");
    photos.transaction.commit();
    // Every row fetched, the blob ids of the first not read yet.
    photos.dataSet.open(DataSet::OpenAt::Last);
    ASSERT_EQ(photos.dataSet.blobReads(), 0);

    // Another user deletes the first row and adds one; our work goes on in
    // the next transaction of the same context.
    auto otherDb = catalogue.open();
    PhotoSet theirs(*otherDb);
    theirs.dataSet.open();
    ASSERT_TRUE(theirs.dataSet.locate("TOUROKUID", first));
    theirs.dataSet.deleteRecord();
    theirs.addPhoto(QDateTime(QDate(2024, 1, 3), QTime(1, 0)), "三", "\xFF\xD8三");
    theirs.transaction.commit();
    // commitRetaining moves this dataset into the next transaction of the same context while the
    // rows fetched earlier stay.
    photos.transaction.commitRetaining();

    // The current row is the last, '二', whose picture is still found by its key.
    EXPECT_EQ(photos.f("GAZOU").asBytes(), QByteArray("\xFF\xD8二"));
    photos.dataSet.first();
    EXPECT_EQ(photos.f("TOUROKUID").asInteger(), first);
    // The first row was deleted by the other user, so its picture comes back null rather than as
    // another row's picture.
    EXPECT_TRUE(photos.f("GAZOU").isNull()) << "a deleted row's picture is gone, not another's";
}

TEST_F(DataSetTest, SelectParametersCarryUserTextAndAreBoundAtEveryOpen)
{
    photos.dataSet.open();
    photos.addPhoto(QDateTime(QDate(2024, 1, 1), QTime(1, 0)), "O'Brien の湖");
    photos.addPhoto(QDateTime(QDate(2024, 1, 2), QTime(1, 0)), "山");
    photos.transaction.commit();

    QStringList select = PhotoStatements::select();
    // The filter goes just before the last line of the statement.
    select.insert(select.size() - 1, QStringLiteral("where TITLE like :TITLE"));
    photos.dataSet.setSelectSql(select);
    // The parameter name is given in lower case and still binds :TITLE. The apostrophe travels as
    // a bound value, not as SQL text.
    photos.dataSet.setSelectParams({{QStringLiteral("title"), QStringLiteral("%O'Brien%")}});
    photos.dataSet.open();
    EXPECT_EQ(photos.dataSet.recordCount(), 1);
    EXPECT_EQ(photos.f("TITLE").asString(), "O'Brien の湖");

    photos.dataSet.close();
    photos.dataSet.setSelectParams({{QStringLiteral("TITLE"), QStringLiteral("%")}});
    photos.dataSet.open();
    EXPECT_EQ(photos.dataSet.recordCount(), 2);

    photos.dataSet.close();
    // Parameters are bound at every open, so with none given the open throws and the dataset stays
    // inactive.
    photos.dataSet.setSelectParams({});
    EXPECT_THROW(photos.dataSet.open(), DatabaseError);
    EXPECT_FALSE(photos.dataSet.isActive());
}
