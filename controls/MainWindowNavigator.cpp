/*
 * Sets a navigator up for browsing photos. Only the four movement buttons are shown, at 212 x 40,
 * so each gets 53 pixels. Hints and captions are given for all ten buttons in TNavigateBtn order,
 * with the caption drawn above the glyph.
 */
#include "controls/MainWindowNavigator.h"

#include "controls/TCaptionDBNavi.h"

void configureMainWindowNavigator(TCaptionDBNavi& navi, DataSource& source)
{
    navi.setDataSource(&source);
    navi.setFixedSize(212, 40);
    // Hidden buttons keep their hints and captions, so showing them later needs no further setup.
    navi.setVisibleButtons(
        {TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext, TNavigateBtn::nbLast});
    navi.setHints({QStringLiteral("最初の写真"), QStringLiteral("前の写真"),
                   QStringLiteral("次の写真"), QStringLiteral("最後の写真"),
                   QStringLiteral("写真の挿入"), QStringLiteral("写真の削除"),
                   QStringLiteral("写真の編集"), QStringLiteral("写真の登録"),
                   QStringLiteral("編集の取り消し"), QStringLiteral("データ更新")});
    navi.setShowHint(true);
    navi.setCaptions({QStringLiteral("先頭"), QStringLiteral("前へ"), QStringLiteral("次へ"),
                      QStringLiteral("最後"), QStringLiteral("追加"), QStringLiteral("削除"),
                      QStringLiteral("編集"), QStringLiteral("登録"), QStringLiteral("取消"),
                      QStringLiteral("更新")});
    navi.setCaptionLayout(TCaptionLayout::cbBottom);
}
