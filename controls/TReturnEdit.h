#pragma once

#include "controls/ReturnKeyEdit.h"

#include <QLineEdit>

// A plain single-line edit that moves on with Return, like TDBReturnEdit.
class TReturnEdit : public ReturnKeyEdit<QLineEdit>
{
    Q_OBJECT

public:
    explicit TReturnEdit(QWidget* parent = nullptr) : ReturnKeyEdit<QLineEdit>(parent) {}
};
