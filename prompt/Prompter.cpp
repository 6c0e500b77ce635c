/*
 * Builds the convenience boxes on top of the abstract message call. warning, error and information
 * each become one OK message with an empty title left for the implementation to fill. askYesNo and
 * confirm reduce a Yes/No message to a bool.
 */
#include "prompt/Prompter.h"

Progress::~Progress() = default;

Prompter::~Prompter() = default;

void Prompter::warning(const QString& text, const QString& title)
{
    message(MessageKind::Warning, title, text, MessageButtons::Ok);
}

void Prompter::error(const QString& text, const QString& title)
{
    message(MessageKind::Error, title, text, MessageButtons::Ok);
}

void Prompter::information(const QString& text, const QString& title)
{
    message(MessageKind::Information, title, text, MessageButtons::Ok);
}

bool Prompter::askYesNo(MessageKind kind, const QString& text, const QString& title)
{
    // Any result other than Yes counts as false, No included.
    return message(kind, title, text, MessageButtons::YesNo) == MessageResult::Yes;
}

bool Prompter::confirm(const QString& text, const QString& title)
{
    return askYesNo(MessageKind::Confirmation, text, title);
}

QString Prompter::defaultTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("警告");
    case MessageKind::Error:
        return QStringLiteral("エラー");
    case MessageKind::Information:
        return QStringLiteral("情報");
    case MessageKind::Confirmation:
        return QStringLiteral("確認");
    }
    // Reached only for a value outside the enum, which then gets an empty title.
    return {};
}
