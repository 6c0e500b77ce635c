#pragma once

#include <QString>

// What a statement's column or parameter is, as the server describes it.
struct FieldInfo
{
    enum class Type { Text, Integer, Float, Date, Time, Timestamp, Blob, TextBlob, Boolean, Other };

    QString name;
    Type type = Type::Other;
    int scale = 0;
    unsigned byteLength = 0;
    bool nullable = true;
};
