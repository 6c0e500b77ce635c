#pragma once

#include <QString>
#include <QVariant>

// What a value must be to be stored, and what the user is told when it is
// not: one rule for the fields of a dataset (checked before a post reaches
// the database) and for the parameters of a statement.
namespace ValueRules {

// No value: null, a null blob id, or an empty text. A text of blanks is a
// value, as the server stores it.
bool isEmpty(const QVariant& value);
// More characters than the column takes; the server counts characters, not
// UTF-16 units.
bool tooLong(const QString& text, int maxChars);

// "撮影日が入力されていません。"
QString missingText(const QString& label);
// "「タイトル」は80文字までです。"
QString tooLongText(const QString& label, int maxChars);
// A value that is not of the column's kind ("「撮影日」には値 'abc' を入れられません。").
QString badValueText(const QString& label, const QVariant& value);

} // namespace ValueRules
