#pragma once

#include <QString>

// What a statement's column or parameter is, as the server describes it.
struct FieldInfo
{
    enum class Type
    {
        Text,
        Integer,
        Float,
        Date,
        Time,
        Timestamp,
        Blob,
        TextBlob,
        Boolean,
        Other
    };

    QString name;
    QString relation; // table the column comes from, empty for expressions
    QString origin;   // the column's own name in that table (before any alias)
    Type type = Type::Other;
    int scale = 0;
    unsigned byteLength = 0;
    unsigned bytesPerChar = 1; // of the character set text is exchanged in
    bool nullable = true;
};
