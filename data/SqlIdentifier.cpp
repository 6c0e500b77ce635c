/*
 * Wraps the name in double quotes and doubles any quote it contains.
 */
#include "data/SqlIdentifier.h"

QString SqlIdentifier::quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}
