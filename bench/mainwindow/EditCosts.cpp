/*
 * Times a post and a cancel of a title change made through the window's buttons on the last record
 * with the list page shown. It also times the same update written straight to the server, with a
 * commit retaining on the data module's own database and transaction. Each round adds one sample
 * to each of the three FrameTimes. Every button timing includes one turn of the event loop, so the
 * repaint counts.
 */
#include "bench/mainwindow/EditCosts.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "data/Field.h"
#include "data/SqlStatement.h"
#include "mainwindow/TFormPhotoDiary.h"

#include <QApplication>
#include <QTabWidget>
#include <QToolButton>

EditCosts EditCosts::measure(TDTMPhotoDiary& dm, TFormPhotoDiary& window, int rounds)
{
    DataSet& photos = dm.IBDataSetPhotoDiary;
    window.cxPageControl->setCurrentWidget(window.cxTabSheetList);
    photos.last();
    QApplication::processEvents();
    Field* title = photos.fieldByName(QStringLiteral("TITLE"));
    // The key is read once, after last(), so every server write in the loop targets that same
    // record.
    const int id = photos.fieldByName(QStringLiteral("TOUROKUID"))->asInteger();
    SqlStatement update(dm.IBDbPhotoDiary, dm.IBTranPhotoDiary);
    update.setSql(QStringLiteral("update PHOTODIARY set TITLE = :T where TOUROKUID = :ID"));

    EditCosts costs;
    for (int i = 0; i < rounds; ++i) {
        dm.DsrPhotoLibrary.edit();
        title->setAsString(QStringLiteral("編集 %1").arg(i));
        costs.post.add(timed([&] {
            window.SpBtnPost->click();
            QApplication::processEvents();
        }));
        dm.DsrPhotoLibrary.edit();
        title->setAsString(QStringLiteral("取消 %1").arg(i));
        costs.cancel.add(timed([&] {
            window.SpBtnCancel->click();
            QApplication::processEvents();
        }));
        costs.serverWrite.add(timed([&] {
            update.setParam(QStringLiteral("T"), QStringLiteral("編集 %1").arg(i));
            update.setParam(QStringLiteral("ID"), id);
            update.execute();
            dm.IBTranPhotoDiary.commitRetaining();
        }));
    }
    return costs;
}
