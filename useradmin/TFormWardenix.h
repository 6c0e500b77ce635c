#pragma once

#include <QMainWindow>

// The user administration window.
class TFormWardenix : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormWardenix(QWidget* parent = nullptr);
};
