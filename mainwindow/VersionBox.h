#pragma once

#include "programinfo/ProgramInfo.h"

#include <QString>
#include <QStringList>

// The text of the version box (SButtonVersionClick): five lines joined by
// CR LF. The version is the package's, set in the top CMakeLists.txt.
struct VersionBox
{
    static QStringList lines()
    {
        return {
            QStringLiteral("撮りためた写真を、記録とともに。"), QStringLiteral("“ルクスノートV3”"),
            QStringLiteral("Copyright (C) Tavrin. All rights reserved."),
            QStringLiteral("Version ") + ProgramInfo::version() + u'.' + ProgramInfo::buildDate(),
            QStringLiteral("Qt 6 と Firebird 3 による Linux 版")};
    }
    static QString text() { return lines().join(QStringLiteral("\r\n")); }
};
