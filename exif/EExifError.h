#pragma once

#include <QString>
#include <stdexcept>

// The Exif component's exception: its message is "TExifInfo: " followed by the text.
class EExifError : public std::runtime_error
{
public:
    explicit EExifError(const QString& Msg);

    // The full message, "TExifInfo: " included, as text.
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};
