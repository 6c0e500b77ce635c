#pragma once

#include <QComboBox>

class DataSet;

// A drop-down of one column's texts of a list dataset, from which the user
// can only choose: nothing can be typed. Its text stays as chosen while the
// list changes underneath; before any choice it is empty.
class ThemeChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    ThemeChoiceBox(DataSet& list, const QString& column, QWidget* parent = nullptr);

    // The texts offered, read again from the list dataset (nothing while it
    // is closed); the chosen text is kept.
    void reloadList();

    void showPopup() override;
    void hidePopup() override;

signals:
    // The box gets the focus from another control of the window.
    void entered();
    // The drop-down list closed.
    void closedUp();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    DataSet& m_list;
    QString m_column;
};
