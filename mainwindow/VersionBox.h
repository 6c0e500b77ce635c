#pragma once

#include <QString>
#include <QStringList>

// The text of the version box (SButtonVersionClick): five lines joined by
// CR LF.
struct VersionBox
{
    static QStringList lines()
    {
        return {QStringLiteral("撮りためた写真を、記録とともに。"),
                QStringLiteral("“ルクスノートV3”"),
                QStringLiteral("Copyright (C) Tavrin. All rights reserved."),
                QStringLiteral("Version 3.1.0.2.20221204"),
                QStringLiteral("Qt 6 と Firebird 3 による Linux 版")};
    }
    static QString text() { return lines().join(QStringLiteral("\r\n")); }
};
