#pragma once

#include <QWidget>

class Prompter;
class QLineEdit;
class QToolButton;

// A file-name box with a browse button: the button opens the file-open
// dialog through the prompter and the chosen file's full path becomes the text.
class FileOpenEdit : public QWidget
{
    Q_OBJECT

public:
    // The prompter shows the file dialog of the browse button.
    explicit FileOpenEdit(Prompter& prompter, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* browseButton() const { return m_browse; }

    void browse();

signals:
    void textChanged(const QString& text);

private:
    Prompter& m_prompter;
    QLineEdit* m_edit;
    QToolButton* m_browse;
};
