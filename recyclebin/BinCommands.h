#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class TDTMPhotoDiary;
class TFormGomibako;

// What the main window does with the bin: ごみ箱, made on first use and
// kept open beside the main window.
class BinCommands : public QObject
{
    Q_OBJECT

public:
    BinCommands(TDTMPhotoDiary& dataModule, QWidget& window);
    ~BinCommands() override;

    // ごみ箱: shown and raised, read afresh.
    void openBin();
    TFormGomibako* binWindow() const;

signals:
    // A record went back into the catalogue under this number.
    void restored(int id);

private:
    TDTMPhotoDiary& m_dm;
    QWidget& m_window;
    QPointer<TFormGomibako> m_bin;
};
