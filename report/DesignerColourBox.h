#pragma once

#include <QColor>
#include <QComboBox>
#include <QList>
#include <utility>

// A colour picked from a short list of named colours. A colour that is not in
// the list shows as "（その他）" and stays as it is until another is picked.
class DesignerColourBox : public QComboBox
{
    Q_OBJECT
public:
    using NamedColour = std::pair<QString, QColor>; // an invalid colour: none

    explicit DesignerColourBox(const QList<NamedColour>& colours, QWidget* parent = nullptr);

    // Shows a colour without reporting it as picked.
    void showColour(const QColor& colour);
    QColor colour() const;

    static QString otherText() { return QStringLiteral("（その他）"); }

signals:
    void colourPicked(const QColor& colour);

private:
    int FNamedCount;
};
