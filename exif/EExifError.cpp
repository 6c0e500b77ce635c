/*
 * Builds the prefixed message twice: once as the runtime_error text and once for Message().
 */
#include "exif/EExifError.h"

namespace {
QString Prefixed(const QString& Msg)
{
    return QStringLiteral("TExifInfo: ") + Msg;
}
} // namespace

EExifError::EExifError(const QString& Msg)
    : std::runtime_error(Prefixed(Msg).toStdString()), FMessage(Prefixed(Msg))
{
}
