#pragma once

#include <QString>
#include <QtGlobal>
#include <stdexcept>

// A picture that cannot be read, made or held; what() is a Japanese message (UTF-8) for the user.
class EImageError : public std::runtime_error
{
public:
    // What kind of refusal: a picture over the pixel limit is whole but too large to hold.
    enum class Kind
    {
        Unreadable,
        TooLarge
    };

    explicit EImageError(const QString& message, Kind kind = Kind::Unreadable);

    QString message() const { return QString::fromUtf8(what()); }
    Kind kind() const { return m_kind; }

    // The messages the imaging classes give, kept together so that they read alike.
    static EImageError notJpeg(const char* libraryMessage);
    static EImageError cannotEncode(const char* libraryMessage);
    static EImageError tooLarge(qint64 width, qint64 height);
    static EImageError zeroSize();
    static EImageError tooManyScans();
    static EImageError unsupportedColour();
    static EImageError badTargetSize(int width, int height);

private:
    Kind m_kind;
};
