/*
 * Tests for the caption database navigator: its default size, layout and captions, how caption
 * lines replace the defaults, the glyph resources and custom glyphs, hover colouring and its
 * mouse-move signal, and which buttons are enabled. A navigator that is not bound to data is used
 * to check appearance. The enabling tests bind a navigator to the photo fixture's data source,
 * click buttons through BtnClick, and compare a string of ten enabled flags after each step. The
 * last test applies the main window's settings and checks the four visible buttons, their captions
 * and their width.
 */
#include "controls/MainWindowNavigator.h"
#include "controls/NaviButton.h"
#include "controls/NaviGlyphs.h"
#include "controls/TCaptionDBNavi.h"
#include "tests/controls/PhotoFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Reads the text of every button in the order of the TNavigateBtn values, so it can be compared
// with a list of ten expected captions.
QStringList captions(const TCaptionDBNavi& navi)
{
    QStringList out;
    for (int i = 0; i < NaviButtonCount; ++i)
        out << navi.button(TNavigateBtn(i))->text();
    return out;
}

// Expected default captions, one for each button in TNavigateBtn order; the ampersand marks the
// mnemonic letter.
const QStringList kDefaults = {"&First",  "&Prior", "&Next", "&Last",   "&Insert",
                               "&Delete", "&Edit",  "&Post", "&Cancel", "&Refresh"};

TEST(CaptionDBNavi, DefaultsAndComponentNames)
{
    TCaptionDBNavi navi;
    EXPECT_EQ(navi.size(), QSize(451, 40));
    EXPECT_EQ(navi.CaptionLayout(), TCaptionLayout::cbBottom);
    EXPECT_EQ(navi.NaviBorders(), TNaviBorders::nbFrame);
    EXPECT_EQ(navi.OnMoveColor(), QColor(0, 0, 255));
    EXPECT_TRUE(navi.ShowCaption());
    EXPECT_TRUE(navi.ShowGlyph());
    EXPECT_FALSE(navi.Flat());
    EXPECT_EQ(captions(navi), kDefaults);
    EXPECT_EQ(navi.button(TNavigateBtn::nbRefresh)->objectName(), "Refresh");
    EXPECT_EQ(navi.BtnWidth(), 46); // 451 over ten buttons, the odd pixel to the first
}

// One caption scenario: the lines handed to setCaptions, whether captions are shown, and the ten
// texts expected on the buttons.
struct CaptionCase
{
    const char* name;
    QStringList captions;
    bool showCaption;
    QStringList expected;
};

// Lets gtest print a failing case by its name rather than by its raw bytes.
void PrintTo(const CaptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class NaviCaptions : public testing::TestWithParam<CaptionCase>
{
};

// Checks the captions while they are hidden or shown as the case asks, then switches captions back
// on to show that the lines were kept.
TEST_P(NaviCaptions, FollowTheCaptionRule)
{
    TCaptionDBNavi navi;
    navi.setCaptions(GetParam().captions);
    navi.setShowCaption(GetParam().showCaption);
    EXPECT_EQ(captions(navi), GetParam().expected);
    // With captions shown again, each button takes its line from the case when that line exists
    // and is not empty, and keeps its default otherwise. Only the first ten lines count; for
    // example, {"A", "", "C"} gives A, &Prior, C and then the defaults.
    navi.setShowCaption(true);
    QStringList restored = kDefaults;
    for (int i = 0; i < std::min<int>(10, GetParam().captions.size()); ++i)
        if (!GetParam().captions[i].isEmpty())
            restored[i] = GetParam().captions[i];
    EXPECT_EQ(captions(navi), restored);
}

// Four cases: a short list leaves the remaining defaults in place, an empty line keeps its
// default, an eleventh line is ignored, and hidden captions leave every button text empty whatever
// lines were set.
INSTANTIATE_TEST_SUITE_P(
    Cases, NaviCaptions,
    testing::Values(CaptionCase{"FourLines",
                                {"先頭", "前へ", "次へ", "最後"},
                                true,
                                {"先頭", "前へ", "次へ", "最後", "&Insert", "&Delete", "&Edit",
                                 "&Post", "&Cancel", "&Refresh"}},
                    CaptionCase{"EmptyLineKeepsDefault",
                                {"A", "", "C"},
                                true,
                                {"A", "&Prior", "C", "&Last", "&Insert", "&Delete", "&Edit",
                                 "&Post", "&Cancel", "&Refresh"}},
                    CaptionCase{"ElevenLinesUseTen",
                                {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
                                true,
                                {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
                    CaptionCase{"HiddenCaptionsAreEmpty",
                                {"先頭"},
                                false,
                                {"", "", "", "", "", "", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptionDBNavi, GlyphPairsAndCustomGlyphs)
{
    // The names are written in mixed case, so the resource lookup must ignore case. The Prior and
    // Next glyphs are 20 by 13 pixels and the rest are 28 by 13.
    for (const char* name : {"db_first", "DB_PRIOR", "Db_Next", "DB_LAST", "DB_INSERT", "DB_DELETE",
                             "DB_EDIT", "DB_POST", "DB_CANCEL", "DB_REFRESH"}) {
        const QPixmap glyph = NaviGlyphs::resource(name);
        const bool narrow =
            QString(name).toUpper().endsWith("PRIOR") || QString(name).toUpper().endsWith("NEXT");
        EXPECT_EQ(glyph.size(), QSize(narrow ? 20 : 28, 13)) << name;
    }
    // An unknown name gives a null pixmap instead of throwing.
    EXPECT_TRUE(NaviGlyphs::resource("DB_NONE").isNull());

    TCaptionDBNavi navi;
    // The standard Post glyph is kept as an image so that it can be compared after a custom glyph
    // has been set and then cleared.
    const QImage standard = navi.button(TNavigateBtn::nbPost)->glyph().toImage();
    QPixmap custom(30, 16);
    custom.fill(Qt::red);
    navi.setBMPPost(custom);
    EXPECT_EQ(navi.button(TNavigateBtn::nbPost)->glyph().size(), QSize(30, 16));
    // Setting an empty pixmap restores the standard glyph, not a blank one.
    navi.setBMPPost(QPixmap());
    EXPECT_EQ(navi.button(TNavigateBtn::nbPost)->glyph().toImage(), standard);

    // While glyphs are switched off every button shows a null glyph. A custom glyph set in that
    // time appears once glyphs are switched back on.
    navi.setShowGlyph(false);
    EXPECT_TRUE(navi.button(TNavigateBtn::nbFirst)->glyph().isNull());
    navi.setBMPFirst(custom); // stored, not shown while glyphs are off
    EXPECT_TRUE(navi.button(TNavigateBtn::nbFirst)->glyph().isNull());
    navi.setShowGlyph(true);
    EXPECT_EQ(navi.button(TNavigateBtn::nbFirst)->glyph().size(), QSize(30, 16));
}

TEST(CaptionDBNavi, HoverColoursTheCaptionUnderThePointer)
{
    TCaptionDBNavi navi;
    navi.setFontColor(Qt::black);
    // Records each OnMouseMove emission as the point it reports and the button under the pointer.
    std::vector<std::pair<QPoint, TNavigateBtn>> events;
    QObject::connect(&navi, &TCaptionDBNavi::OnMouseMove,
                     [&](Qt::KeyboardModifiers, Qt::MouseButtons, int x, int y, TNavigateBtn b) {
                         events.emplace_back(QPoint(x, y), b);
                     });
    auto moveOver = [&](TNavigateBtn b) {
        NaviButton* button = navi.button(b);
        // The event is placed at (5, 5) inside the button, and the signal is expected to report it
        // in navigator coordinates, that is, the button's position plus (5, 5).
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
    };
    auto colour = [&](TNavigateBtn b) { return navi.button(b)->captionColor(); };

    // Only the button under the pointer takes the OnMoveColor (blue by default). Moving on to the
    // next button returns the previous one to the font colour.
    moveOver(TNavigateBtn::nbFirst);
    EXPECT_EQ(colour(TNavigateBtn::nbFirst), QColor(0, 0, 255));
    moveOver(TNavigateBtn::nbPrior);
    EXPECT_EQ(colour(TNavigateBtn::nbFirst), QColor(Qt::black));
    EXPECT_EQ(colour(TNavigateBtn::nbPrior), QColor(0, 0, 255));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].second, TNavigateBtn::nbPrior);
    EXPECT_EQ(events[1].first, navi.button(TNavigateBtn::nbPrior)->pos() + QPoint(5, 5));

    // Leaving the navigator as a whole resets every caption to the font colour, not only the one
    // last hovered.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&navi, &leave);
    for (int i = 0; i < NaviButtonCount; ++i)
        EXPECT_EQ(colour(TNavigateBtn(i)), QColor(Qt::black));
}

// Adds a helper that reads the enabled flags of the buttons to the photo fixture.
class NaviEnabling : public PhotoFixture
{
protected:
    // One character per button in TNavigateBtn order, '1' when enabled. For example, "0011111001"
    // means First and Prior are off, Post and Cancel are off, and the rest are on.
    QString enabled(const TCaptionDBNavi& navi)
    {
        QString out;
        for (int i = 0; i < NaviButtonCount; ++i)
            out += navi.button(TNavigateBtn(i))->isEnabled() ? '1' : '0';
        return out;
    }
};

TEST_F(NaviEnabling, ButtonsFollowPositionAndState)
{
    TCaptionDBNavi navi;
    navi.setDataSource(&photoSource);
    // While the dataset is closed every button is disabled, including Refresh.
    EXPECT_EQ(enabled(navi), "0000000000"); // closed
    openAll();
    //                         F P N L I D E P C R
    EXPECT_EQ(enabled(navi), "0011111001"); // on the first record
    navi.BtnClick(TNavigateBtn::nbNext);
    EXPECT_EQ(enabled(navi), "1111111001");
    navi.BtnClick(TNavigateBtn::nbLast);
    // The demo catalogue holds 20 photos, so Last lands on record 20, where Next and Last are
    // disabled.
    EXPECT_EQ(photos.recNo(), 20);
    EXPECT_EQ(enabled(navi), "1100111001");
    navi.BtnClick(TNavigateBtn::nbEdit);
    EXPECT_EQ(photos.state(), DataSet::State::Edit);
    // In edit state Edit and Refresh are off, and Post and Cancel are on.
    EXPECT_EQ(enabled(navi), "1100110110");
    // Cancel first returns the dataset to browse, so First is then a plain move back to record 1.
    navi.BtnClick(TNavigateBtn::nbCancel);
    navi.BtnClick(TNavigateBtn::nbFirst);
    EXPECT_EQ(photos.recNo(), 1);
    EXPECT_EQ(enabled(navi), "0011111001");
}

TEST_F(NaviEnabling, MainWindowSettings)
{
    TCaptionDBNavi navi;
    // Binds the navigator to the photo source and applies the main window's layout; the datasets
    // are opened afterwards.
    configureMainWindowNavigator(navi, photoSource);
    openAll();
    EXPECT_EQ(navi.size(), QSize(212, 40));
    EXPECT_EQ(navi.visibleButtons(),
              (QList<TNavigateBtn>{TNavigateBtn::nbFirst, TNavigateBtn::nbPrior,
                                   TNavigateBtn::nbNext, TNavigateBtn::nbLast}));
    EXPECT_EQ(captions(navi).mid(0, 4), (QStringList{"先頭", "前へ", "次へ", "最後"}));
    EXPECT_EQ(navi.button(TNavigateBtn::nbLast)->toolTip(), "最後の写真");
    // The 212-pixel width divided over the four visible buttons gives exactly 53 each.
    EXPECT_EQ(navi.BtnWidth(), 53);
    navi.BtnClick(TNavigateBtn::nbLast);
    EXPECT_EQ(photos.recNo(), 20);
}

} // namespace
