/*
 * Fills a freshly made catalogue with sample data in one transaction. The theme, keyword and
 * photographer lists are written first, then one PHOTODIARY row for each entry of kPhotos, keyed
 * by the generator and holding a JPEG painted on the spot. Records point into the lists by index,
 * so a record names only themes, keywords and photographers the lists hold. Pictures are seeded by
 * the record's position, so each fill paints the same pictures.
 */
#include "schema/DemoCatalogue.h"

#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// A theme name with its keywords; a keyword's position here is its display order and what
// Photo::keyword picks.
struct Theme
{
    const char* name;
    std::initializer_list<const char*> keywords;
};

const Theme kThemes[] = {
    {"風景", {"山", "海", "湖", "滝"}},   {"花", {"桜", "紫陽花", "向日葵", "紅葉"}},
    {"祭り", {"神輿", "花火", "提灯"}},   {"鉄道", {"蒸気機関車", "ローカル線", "駅舎"}},
    {"野鳥", {"カワセミ", "白鳥", "鶴"}}, {"街角", {"路地", "夜景", "市場"}},
};

// Photographers in display order; Photo::photographer indexes this array.
const char* const kPhotographers[] = {"山田　太郎", "佐藤　花子", "鈴木　一郎"};

// One sample record. photographer, theme and keyword are indices into kPhotographers, kThemes and
// that theme's keywords, and the three flags set OKINIIRI, JUUYOU and the picture's shape.
struct Photo
{
    const char* date;
    const char* place;
    int photographer;
    int theme;
    int keyword;
    const char* title;
    const char* notes;
    const char* maker;
    const char* camera;
    bool favourite;
    bool important;
    bool portrait;
    // Rows that end at portrait keep it null, and fill then writes them as no entry.
    const char* contest = nullptr; // contest name; the entry fields follow from it
};

// Each keyword index stays below its theme's keyword count, as fill reads begin()[keyword] without
// a check.
const Photo kPhotos[] = {
    {"2024-01-02T07:12:05", "富士吉田市　新倉山浅間公園", 0, 0, 0, "初日の富士",
     "元旦の翌朝、雪化粧した富士山を望む。", "Canon", "EOS R6", true, false, false},
    {"2024-02-11T15:40:30", "札幌市　大通公園", 1, 2, 2, "雪まつりの灯",
     "雪像のライトアップを待つ人々。", "Nikon", "Z 6II", false, false, false},
    {"2024-03-09T10:05:00", "河津町　河津川沿い", 2, 1, 0, "早咲きの桜並木",
     "河津桜と菜の花の競演。", "SONY", "ILCE-7M4", true, true, false, "全国風景写真コンテスト"},
    {"2024-03-30T17:55:12", "京都市東山区　円山公園", 0, 1, 0, "祇園しだれ桜",
     "夕暮れのしだれ桜。人出が多く三脚は使えず。", "FUJIFILM", "X-T5", false, false, true},
    {"2024-04-14T06:30:45", "弘前市　弘前公園", 1, 1, 0, "花筏",
     "外濠を埋める花びら。朝の無風の時間に撮影。", "Canon", "EOS R5", true, false, false},
    {"2024-05-03T09:20:00", "真岡市　真岡鐵道", 2, 3, 0, "SLもおか",
     "田植え前の水田に映る蒸気機関車。", "Nikon", "D850", false, true, false, "鉄道写真大賞"},
    {"2024-06-15T11:10:33", "鎌倉市　明月院", 0, 1, 1, "明月院ブルー",
     "雨上がりの紫陽花。偏光フィルター使用。", "OLYMPUS", "OM-1", false, false, true},
    {"2024-07-20T19:45:10", "長岡市　信濃川河川敷", 1, 2, 1, "大花火",
     "正三尺玉の開花。バルブ撮影で八秒。", "SONY", "ILCE-7RM5", true, true, false},
    {"2024-08-03T13:00:00", "北杜市　明野ひまわり畑", 2, 1, 2, "夏空と向日葵",
     "入道雲を背景に広角で。", "Canon", "EOS R6", false, false, false},
    {"2024-08-17T18:20:40", "青森市　ねぶた祭", 0, 2, 2, "ねぶた運行", "大型ねぶたと跳人。",
     "FUJIFILM", "X-H2", false, false, true, "夏祭りフォトコンテスト"},
    {"2024-09-22T08:15:05", "日光市　華厳の滝", 1, 0, 3, "華厳の滝", "観瀑台から。水量が多い日。",
     "Nikon", "Z 8", false, false, true},
    {"2024-10-05T07:00:00", "釧路市　釧路湿原", 2, 4, 2, "丹頂の朝", "霧の中の丹頂鶴のつがい。",
     "Canon", "EOS R3", true, false, false},
    {"2024-10-26T16:10:20", "只見町　只見川第一橋梁", 0, 3, 1, "紅葉の只見線",
     "紅葉の渓谷を渡る気動車。", "SONY", "ILCE-1", true, true, false},
    {"2024-11-16T14:30:00", "京都市左京区　永観堂", 1, 1, 3, "もみじの永観堂", "放生池に映る紅葉。",
     "FUJIFILM", "X-T5", false, false, false},
    {"2024-12-01T09:45:50", "十和田市　奥入瀬渓流", 2, 0, 3, "初冬の渓流",
     "スローシャッターで流れを表現。", "OLYMPUS", "OM-5", false, false, false},
    {"2025-01-12T10:20:00", "伊豆沼　宮城県", 0, 4, 1, "白鳥の飛翔", "朝の飛び立ちを流し撮り。",
     "Nikon", "Z 9", false, true, false},
    {"2025-02-08T20:10:15", "小樽市　小樽運河", 1, 5, 1, "雪あかりの運河",
     "キャンドルの灯りと倉庫群。", "Canon", "EOS R8", true, false, false},
    {"2025-03-15T12:00:00", "那覇市　第一牧志公設市場", 2, 5, 2, "市場の賑わい",
     "色とりどりの魚が並ぶ。", "SONY", "ILCE-7C", false, false, false},
    {"2025-04-06T06:05:30", "奈良県吉野町　吉野山", 0, 1, 0, "千本桜", "中千本の朝霧。", "FUJIFILM",
     "GFX100S", true, true, true},
    {"2025-05-18T09:30:00", "軽井沢町　雲場池", 1, 0, 2, "新緑の雲場池", "水面に映る新緑。",
     "Nikon", "Z 6III", false, false, false},
};

// Blends two colours channel by channel, where t = 0 gives a and 1 gives b. For example,
// (40,90,180) and (60,40,120) at 0.5 give about (50,65,150). The result is opaque whatever the
// inputs' alpha.
QColor mix(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Writes the lists inside the fill's transaction. Themes are numbered 0, 1, 2 and so on, each
// theme's keywords restart at 0, and every keyword row carries its theme's name.
void insertList(Database& db, Transaction& tr)
{
    SqlStatement theme(db, tr);
    theme.setSql(
        QStringLiteral("insert into THEME (DISPORDER, THEME) values (:DISPORDER, :THEME)"));
    SqlStatement keyword(db, tr);
    keyword.setSql(QStringLiteral("insert into KEYWORD (DISPORDER, THEME, KEYWORD) "
                                  "values (:DISPORDER, :THEME, :KEYWORD)"));
    int order = 0;
    for (const Theme& t : kThemes) {
        theme.setParam(QStringLiteral("DISPORDER"), order++);
        theme.setParam(QStringLiteral("THEME"), QString::fromUtf8(t.name));
        theme.execute();
        int k = 0;
        for (const char* kw : t.keywords) {
            keyword.setParam(QStringLiteral("DISPORDER"), k++);
            keyword.setParam(QStringLiteral("THEME"), QString::fromUtf8(t.name));
            keyword.setParam(QStringLiteral("KEYWORD"), QString::fromUtf8(kw));
            keyword.execute();
        }
    }
    SqlStatement person(db, tr);
    person.setSql(QStringLiteral(
        "insert into SATUEISHA (DISPORDER, SATUEISHA) values (:DISPORDER, :SATUEISHA)"));
    order = 0;
    for (const char* p : kPhotographers) {
        person.setParam(QStringLiteral("DISPORDER"), order++);
        person.setParam(QStringLiteral("SATUEISHA"), QString::fromUtf8(p));
        person.execute();
    }
}

} // namespace

QByteArray DemoCatalogue::paintPicture(int seed, bool portrait)
{
    // Landscape 400×300, portrait 300×400.
    const int w = portrait ? 300 : 400;
    const int h = portrait ? 400 : 300;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // seed × 37 mod 100 spreads neighbouring seeds over the day: seed 3 gives 111 mod 100 = 11, so
    // hour 0.11, and seed 0 gives 0.
    const double hour = (seed * 37 % 100) / 100.0; // morning .. evening light
    // The gradient ends at 65% of the height; below that its last colour carries on to the bottom,
    // under the mountains.
    QLinearGradient sky(0, 0, 0, h * 0.65);
    sky.setColorAt(0, mix(QColor(40, 90, 180), QColor(60, 40, 120), hour));
    sky.setColorAt(1, mix(QColor(200, 225, 250), QColor(250, 160, 90), hour));
    p.fillRect(image.rect(), sky);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200, 220));
    // The sun moves from 20% to 80% of the width as hour goes from 0 to 1, at a fixed height, with
    // a radius of 6% of the width.
    p.drawEllipse(QPointF(w * (0.2 + 0.6 * hour), h * 0.22), w * 0.06, w * 0.06);

    // Two ranges of mountains, the far one paler.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath ridge;
        // The far range stands at 55% of the height and the near one lower at 65%. The near one is
        // drawn second so it covers the far one's foot.
        const double base = h * (0.55 + 0.1 * layer);
        ridge.moveTo(0, h);
        ridge.lineTo(0, base);
        // Gives 3 to 5 peaks, varied by seed and layer.
        const int peaks = 3 + (seed + layer) % 3;
        for (int i = 0; i <= peaks; ++i) {
            const double x = w * (i + 0.5) / (peaks + 1);
            // Each peak rises 12% to 30% of the height above the base. For seed 0, layer 0, peak
            // 0: 3 × 7 × 1 = 21, 21 mod 10 = 1, and 0.12 + 0.02 = 0.14, so on a 300-pixel height
            // the peak is 42 pixels above the base at 165.
            const double top =
                base - h * (0.12 + 0.2 * (((seed + 3) * (i + 7) * (layer + 1)) % 10) / 10.0);
            ridge.lineTo(x, top);
            // Peak i sits at i + 0.5 slots and falls back to the base at i + 1 slots, so the
            // triangles fill the width edge to edge and the last ends at w.
            ridge.lineTo(x + w * 0.5 / (peaks + 1), base);
        }
        ridge.lineTo(w, base);
        ridge.lineTo(w, h);
        // The far colour follows hour's light, while the near one has its own cycle of seed mod 5.
        const QColor far = mix(QColor(90, 110, 150), QColor(120, 90, 110), hour);
        const QColor near = mix(QColor(40, 90, 50), QColor(70, 50, 40), (seed % 5) / 5.0);
        p.setBrush(layer == 0 ? far : near);
        p.drawPath(ridge);
    }
    QLinearGradient water(0, h * 0.8, 0, h);
    water.setColorAt(0, QColor(70, 110, 160));
    water.setColorAt(1, QColor(20, 50, 90));
    p.fillRect(QRectF(0, h * 0.82, w, h * 0.18), water);
    // The painter is ended before the image is saved.
    p.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saved as JPEG at quality 85 into the byte array through the buffer.
    image.save(&buffer, "JPG", 85);
    return bytes;
}

void DemoCatalogue::fill(Database& db)
{
    // Lists and photos share this transaction, and nothing is committed before the end.
    Transaction tr(db);
    insertList(db, tr);

    SqlStatement id(db, tr);
    // Each execution advances the generator by one and returns the new value as the photo's key.
    id.setSql(QStringLiteral("SELECT GEN_ID(GEN_PHOTODIARY_ID, 1) AS TOUROKUID FROM RDB$DATABASE"));
    SqlStatement insert(db, tr);
    insert.setSql(QStringLiteral(
        "insert into PHOTODIARY (TOUROKUID, SATUEIBI, SATUEITI, SATUEISHA, THEME, KEYWORD, TITLE, "
        "SATUEIYOUSI, MAKER, CAMERA, DIRNAME, FILENAME, GAZOU, HOZONBI, OKINIIRI, JUUYOU, "
        "OUBOSAKUHINKA, OUBOSAKI, OUBOTHEME, OUBOTITLE, SIMEKIRIBI, OUBOBI, BIKOU, REGISTRANT) "
        "values (:TOUROKUID, :SATUEIBI, :SATUEITI, :SATUEISHA, :THEME, :KEYWORD, :TITLE, "
        ":SATUEIYOUSI, :MAKER, :CAMERA, :DIRNAME, :FILENAME, :GAZOU, :HOZONBI, :OKINIIRI, "
        ":JUUYOU, :OUBOSAKUHINKA, :OUBOSAKI, :OUBOTHEME, :OUBOTITLE, :SIMEKIRIBI, :OUBOBI, "
        ":BIKOU, :REGISTRANT)"));
    int n = 0;
    for (const Photo& ph : kPhotos) {
        id.execute();
        id.next();
        const QVariant key = id.field(0);
        // Closed before it runs again for the next photo.
        id.close();
        const QDateTime shot = QDateTime::fromString(QString::fromLatin1(ph.date), Qt::ISODate);
        const Theme& theme = kThemes[ph.theme];
        // Binds by parameter name, and all 24 parameters are set for every photo, so none keeps
        // the previous photo's value. DIRNAME is the shot's year and month, FILENAME counts up by
        // 37 from IMG_1000 (n = 3 gives IMG_1111), HOZONBI is two days after the shot, and n seeds
        // the picture.
        auto set = [&insert](const char* name, const QVariant& v) {
            insert.setParam(QString::fromLatin1(name), v);
        };
        set("TOUROKUID", key);
        set("SATUEIBI", shot);
        set("SATUEITI", QString::fromUtf8(ph.place));
        set("SATUEISHA", QString::fromUtf8(kPhotographers[ph.photographer]));
        set("THEME", QString::fromUtf8(theme.name));
        set("KEYWORD", QString::fromUtf8(theme.keywords.begin()[ph.keyword]));
        set("TITLE", QString::fromUtf8(ph.title));
        set("SATUEIYOUSI", QString::fromUtf8(ph.notes));
        set("MAKER", QString::fromLatin1(ph.maker));
        set("CAMERA", QString::fromLatin1(ph.camera));
        set("DIRNAME",
            QStringLiteral("/home/photo/%1").arg(shot.toString(QStringLiteral("yyyy/MM"))));
        set("FILENAME", QStringLiteral("IMG_%1.JPG").arg(1000 + n * 37));
        set("GAZOU", paintPicture(n, ph.portrait));
        set("HOZONBI", shot.date().addDays(2));
        set("OKINIIRI", ph.favourite ? 1 : 0);
        set("JUUYOU", ph.important ? 1 : 0);
        // A photo with a contest name becomes an entry: its theme and title are copied as the
        // entry's, it was entered one month after the shot, and the deadline is two months after.
        // Without a contest name all six entry fields are null and the flag is 0.
        const bool entered = ph.contest != nullptr;
        set("OUBOSAKUHINKA", entered ? 1 : 0);
        set("OUBOSAKI", entered ? QVariant(QString::fromUtf8(ph.contest)) : QVariant());
        set("OUBOTHEME", entered ? QVariant(QString::fromUtf8(theme.name)) : QVariant());
        set("OUBOTITLE", entered ? QVariant(QString::fromUtf8(ph.title)) : QVariant());
        set("SIMEKIRIBI", entered ? QVariant(shot.date().addMonths(2)) : QVariant());
        set("OUBOBI", entered ? QVariant(shot.date().addMonths(1)) : QVariant());
        set("BIKOU", entered ? QVariant(QStringLiteral("応募済み。結果発表待ち。")) : QVariant());
        set("REGISTRANT", QStringLiteral("SYSDBA"));
        insert.execute();
        ++n;
    }
    tr.commit();
}
