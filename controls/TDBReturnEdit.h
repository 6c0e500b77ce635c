#pragma once

#include "controls/ReturnKeyEdit.h"
#include "controls/TDBEdit.h"

// A data-aware edit that moves on with Return.
class TDBReturnEdit : public ReturnKeyEdit<TDBEdit>
{
    Q_OBJECT

public:
    explicit TDBReturnEdit(QWidget* parent = nullptr) : ReturnKeyEdit<TDBEdit>(parent) {}
};
