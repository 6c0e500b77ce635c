#pragma once

#include <QMainWindow>

// The catalogue's main window.
class TFormPhotoDiary : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormPhotoDiary(QWidget* parent = nullptr);
};
