#pragma once

#include <QAction>
#include <QString>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

// Clicks the toolbar button of the action with this text, as a user does.
inline void clickToolButton(QWidget& window, const QString& text)
{
    for (auto* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no tool button " << text.toStdString();
}
