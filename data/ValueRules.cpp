/*
 * Decides whether a value counts as missing or too long, and builds the messages the user is
 * shown.
 */
#include "data/ValueRules.h"

#include "data/BlobId.h"

bool ValueRules::isEmpty(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return true;
    if (value.metaType() == QMetaType::fromType<BlobId>())
        return value.value<BlobId>().isNull();
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().isEmpty();
    return false;
}

bool ValueRules::tooLong(const QString& text, int maxChars)
{
    // Counts characters only when UTF-16 units exceed the limit; e.g. three characters outside the
    // BMP are six units, and with maxChars 4 that gives 6 > 4 but a UCS-4 count of 3, so the text
    // is not too long.
    return text.size() > maxChars && text.toUcs4().size() > maxChars;
}

QString ValueRules::missingText(const QString& label)
{
    return label + QStringLiteral("が入力されていません。");
}

QString ValueRules::tooLongText(const QString& label, int maxChars)
{
    return QStringLiteral("「%1」は%2文字までです。").arg(label).arg(maxChars);
}

QString ValueRules::badValueText(const QString& label, const QVariant& value)
{
    return QStringLiteral("「%1」には値 '%2' を入れられません。").arg(label, value.toString());
}
