/*
 * Builds the first-run dialog top to bottom in one vertical layout: a greeting, then three choice
 * buttons, each with an indented explanation beneath. A button click ends the dialog with its
 * Choice value as the exec result.
 */
#include "firstrun/FirstRunWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FirstRunWindow::FirstRunWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FirstRunWindow"));
    setWindowTitle(QStringLiteral("ルクスノート　はじめに"));
    // Removes the title bar's help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* greeting = new QLabel(QStringLiteral("ルクスノートへようこそ。\n"
                                               "写真を記録するカタログを選んでください。"),
                                this);
    layout->addWidget(greeting);
    layout->addSpacing(8);
    BtnNewCatalogue =
        addChoice(QStringLiteral("新しいカタログを作る"),
                  QStringLiteral("このコンピューターに空のカタログを作ります。"), NewCatalogue);
    BtnDemoCatalogue =
        addChoice(QStringLiteral("デモカタログを開く"),
                  QStringLiteral("見本の写真が入ったカタログで試します。"), DemoCatalogue);
    BtnServerCatalogue =
        addChoice(QStringLiteral("サーバーのカタログに接続する"),
                  QStringLiteral("設定画面で、クラブのサーバーにあるカタログを指定します。"),
                  ServerCatalogue);
    // The window takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* FirstRunWindow::addChoice(const QString& caption, const QString& explanation,
                                       Choice choice)
{
    auto* button = new QPushButton(caption, this);
    // Keeps a focused button from becoming the default, so Enter does not pick a choice by itself.
    button->setAutoDefault(false);
    // A size hint of 24 pixels gives a minimum of 36.
    button->setMinimumHeight(button->sizeHint().height() * 3 / 2);
    auto* note = new QLabel(explanation, this);
    note->setIndent(12);
    // Relies on the constructor having installed the QVBoxLayout before any addChoice call.
    auto* box = qobject_cast<QVBoxLayout*>(layout());
    box->addWidget(button);
    box->addWidget(note);
    box->addSpacing(6);
    // done ends exec with 10, 11 or 12, values apart from QDialog's 0 and 1.
    connect(button, &QPushButton::clicked, this, [this, choice] { done(choice); });
    return button;
}
