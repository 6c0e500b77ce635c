/*
 * Constructs the object with both entry lists owned by it, maps error codes to their Japanese
 * messages, and routes update, error and warning reports through the optional OnUpdate and OnError
 * hooks.
 */
#include "exif/TExifInfo.h"

#include "exif/EExifError.h"

TExifInfo::TExifInfo(QObject* AOwner) : QObject(AOwner), FEntrys(this), FThmEntrys(this) {}

TExifInfo::~TExifInfo()
{
    // From here on DoUpdate skips the OnUpdate hook.
    FDestroying = true;
}

QString TExifInfo::ErrorText(int ErrCode)
{
    switch (ErrCode) {
    case ExifErrorCode::FileNotFound:
        return QStringLiteral("ファイルが見つかりません");
    case ExifErrorCode::NotExif:
        return QStringLiteral("Exif、またはDCF形式ではありません");
    case ExifErrorCode::UnknownUserComment:
        return QStringLiteral("ユーザコメントは不明な形式です");
    case ExifErrorCode::NotAscii:
        return QStringLiteral("ASCII文字以外は書き込みできません");
    case ExifErrorCode::InvalidStream:
        return QStringLiteral("不正なストリーム");
    case ExifErrorCode::InvalidIndex:
        return QStringLiteral("不正なインデックス");
    case ExifErrorCode::TagNotFound:
        return QStringLiteral("タグが見つかりません");
    case ExifErrorCode::DateUnknown:
        return QStringLiteral("日時は不明です");
    default:
        return QStringLiteral("不明なエラーです");
    }
}

void TExifInfo::DoUpdate()
{
    if (FOnUpdate && !FDestroying)
        FOnUpdate(this);
}

void TExifInfo::DoError(int ErrCode) const
{
    // Starts true, so with no hook, or a hook that leaves it set, the error is raised as
    // EExifError.
    bool allowError = true;
    if (FOnError)
        FOnError(const_cast<TExifInfo*>(this), ErrCode, allowError);
    if (allowError)
        throw EExifError(ErrorText(ErrCode));
}

void TExifInfo::DoWarning(int ErrCode) const
{
    // Starts false and is never read afterwards, so a warning raises nothing.
    bool allowError = false;
    if (FOnError)
        FOnError(const_cast<TExifInfo*>(this), ErrCode, allowError);
}
