#include "report/QtReportPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

QString QtReportPrompter::openFileName(QWidget* parent, const QString& title,
                                       const QString& directory, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, directory, filter);
}

QString QtReportPrompter::saveFileName(QWidget* parent, const QString& title,
                                       const QString& fileName, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, fileName, filter);
}

void QtReportPrompter::information(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void QtReportPrompter::error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QApplication::applicationName(), text);
}

bool QtReportPrompter::confirm(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
