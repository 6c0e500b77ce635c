// What the server-held ownership rules and the bin cost a member's writes:
// the same posts and deletes on two catalogues made in this run, one at the
// version before the rules (7) and one at the newest, by a plain member on
// the embedded engine (where no network round trip hides the triggers'
// work). Rounds alternate between the two so that drift hits both alike.
// - a post: the photo dataset's modify statement with every column bound
//   (the picture by its blob, unchanged), the row read back with the
//   refresh statement, and a commit retaining; median per post, and the
//   ratio with the rules to without (goal at most 1.3);
// - a delete of a photo with its picture, committed: the bin keeps the whole
//   record, so this one costs more by design; printed for information.

#include "catalogue/CatalogueVersion.h"
#include "catalogue/PhotoDiaryStatements.h"
#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/ScenePictures.h"
#include "tests/support/TempCatalogue.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPhotos = 400;
constexpr int kRounds = 6;
constexpr int kPostsPerRound = 100;
constexpr int kDeletesPerRound = 30;
const QString kMember = QStringLiteral("SATO");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void fill(const TempCatalogue& catalogue, const QByteArray& picture)
{
    catalogue.grantAll(kMember);
    auto db = catalogue.open(kMember);
    Transaction tr(*db);
    SqlStatement st(*db, tr);
    st.setSql(QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, SATUEITI, TITLE, "
                             "SATUEIYOUSI, GAZOU, REGISTRANT) values (:ID, :SHOT, '鎌倉', :TITLE, "
                             "'朝の光', :PIC, :REG)"));
    for (int i = 1; i <= kPhotos; ++i) {
        st.setParam(QStringLiteral("ID"), i);
        st.setParam(QStringLiteral("SHOT"), QDateTime(QDate(2024, 1, 1).addDays(i), QTime(9, 0)));
        st.setParam(QStringLiteral("TITLE"), QStringLiteral("写真%1").arg(i));
        st.setParam(QStringLiteral("PIC"), picture);
        st.setParam(QStringLiteral("REG"), kMember);
        st.execute();
    }
    tr.commit();
    // The generator past the records, as the program keeps it.
    runInOwnTransaction(
        *catalogue.open(),
        QStringLiteral("alter sequence GEN_PHOTODIARY_ID restart with %1").arg(kPhotos + 1));
}

// A member's attachment with the program's statements prepared.
class Member
{
public:
    explicit Member(const TempCatalogue& catalogue)
        : m_db(catalogue.open(kMember)), m_tr(*m_db), m_modify(*m_db, m_tr), m_refresh(*m_db, m_tr),
          m_remove(*m_db, m_tr)
    {
        m_tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                        QStringLiteral("nowait")});
        m_modify.setSql(PhotoDiaryStatements::modify());
        m_refresh.setSql(PhotoDiaryStatements::refresh());
        m_remove.setSql(PhotoDiaryStatements::remove());
    }

    // One post of a changed title; its time in milliseconds.
    double post(int id, int round)
    {
        QElapsedTimer clock;
        clock.start();
        m_refresh.setParam(QStringLiteral("TOUROKUID"), id);
        m_refresh.execute();
        m_refresh.next();
        for (const QString& name : m_modify.paramNames()) {
            const QString column = name.startsWith(QLatin1String("OLD_")) ? name.mid(4) : name;
            m_modify.setParam(name, m_refresh.field(column));
        }
        m_refresh.close();
        m_modify.setParam(QStringLiteral("TITLE"), QStringLiteral("題%1-%2").arg(id).arg(round));
        m_modify.execute();
        m_refresh.execute();
        m_refresh.next();
        m_refresh.close();
        m_tr.commitRetaining();
        return double(clock.nsecsElapsed()) / 1e6;
    }

    double remove(int id)
    {
        QElapsedTimer clock;
        clock.start();
        m_remove.setParam(QStringLiteral("OLD_TOUROKUID"), id);
        m_remove.execute();
        m_tr.commitRetaining();
        return double(clock.nsecsElapsed()) / 1e6;
    }

private:
    std::unique_ptr<Database> m_db;
    Transaction m_tr;
    SqlStatement m_modify;
    SqlStatement m_refresh;
    SqlStatement m_remove;
};

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    QGuiApplication app(argc, argv);
    const QByteArray picture =
        ScenePictures::jpeg(ScenePictures::scene(ScenePictures::Kind::Landscape, 7, 800, 600));
    TempCatalogue before(false, CatalogueVersion::kPictureFingerprints);
    TempCatalogue after(false, CatalogueVersion::kNewest);
    fill(before, picture);
    fill(after, picture);
    std::printf("%d photos each with a %lld-byte picture; version %d against version %d\n", kPhotos,
                static_cast<long long>(picture.size()), CatalogueVersion::kPictureFingerprints,
                CatalogueVersion::kNewest);

    Member without(before);
    Member with(after);
    std::vector<double> postsWithout, postsWith, deletesWithout, deletesWith;
    // A warm-up round on each, not counted.
    for (int i = 1; i <= 20; ++i) {
        without.post(i, 0);
        with.post(i, 0);
    }
    int nextDelete = kPhotos;
    for (int round = 1; round <= kRounds; ++round) {
        const bool withFirst = round % 2 == 0;
        for (int pass = 0; pass < 2; ++pass) {
            const bool rules = (pass == 0) == withFirst;
            Member& member = rules ? with : without;
            auto& posts = rules ? postsWith : postsWithout;
            for (int i = 1; i <= kPostsPerRound; ++i)
                posts.push_back(member.post(i, round));
            auto& deletes = rules ? deletesWith : deletesWithout;
            for (int i = 0; i < kDeletesPerRound; ++i)
                deletes.push_back(member.remove(nextDelete - i));
        }
        nextDelete -= kDeletesPerRound;
    }
    const double postWithout = median(postsWithout);
    const double postWith = median(postsWith);
    const double deleteWithout = median(deletesWithout);
    const double deleteWith = median(deletesWith);
    std::printf("post (modify, read back, commit retaining), median of %zu: without the rules "
                "%.3f ms, with them %.3f ms, ratio %.2f (goal at most 1.30)\n",
                postsWith.size(), postWithout, postWith, postWith / postWithout);
    std::printf("delete of a photo with its picture, median of %zu: without the bin %.3f ms, "
                "with it %.3f ms, ratio %.2f (the whole record is kept; no goal)\n",
                deletesWith.size(), deleteWithout, deleteWith, deleteWith / deleteWithout);
    return 0;
}
