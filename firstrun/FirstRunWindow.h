#pragma once

#include <QDialog>

class QPushButton;

// The small window a new user sees at the first start: three ways to begin.
// A click on one closes the window with that choice as its result; closing
// it otherwise rejects it.
class FirstRunWindow : public QDialog
{
    Q_OBJECT

public:
    enum Choice
    {
        NewCatalogue = 10,
        DemoCatalogue,
        ServerCatalogue
    };

    explicit FirstRunWindow(QWidget* parent = nullptr);

    QPushButton* BtnNewCatalogue = nullptr;
    QPushButton* BtnDemoCatalogue = nullptr;
    QPushButton* BtnServerCatalogue = nullptr;

private:
    QPushButton* addChoice(const QString& caption, const QString& explanation, Choice choice);
};
