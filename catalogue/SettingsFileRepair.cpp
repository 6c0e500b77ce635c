/*
 * Splits a settings file into lines and drops the ones isMalformed() rejects. Every other line is
 * kept byte for byte with its own line ending. warning() then lists the dropped lines for the
 * user.
 */
#include "catalogue/SettingsFileRepair.h"

namespace {

// Line breaks never reach this test, because repair() cuts each line off before its break.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

// Follows the INI reader's own rules: a backslash takes the next character
// with it, double quotes enclose text, and a ";" outside quotes starts a
// comment that runs to the end of the line.
bool isMalformed(QByteArrayView line)
{
    qsizetype start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    if (start == line.size() || line[start] == ';')
        return false;

    bool inQuotes = false;
    bool escapePending = false;
    bool sawEquals = false;
    bool sawCloseBracket = false;
    // Example: name="a;b leaves inQuotes set, because the ";" sits inside quotes, so the line is
    // rejected. In name=a\"b the quote is escaped and the line passes. An "=" counts even inside
    // quotes.
    for (qsizetype i = start; i < line.size(); ++i) {
        const char c = line[i];
        if (escapePending) {
            escapePending = false;
            continue;
        }
        if (c == '\\')
            escapePending = true;
        else if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && c == ';')
            break;
        else if (c == '=')
            sawEquals = true;
        else if (c == ']')
            sawCloseBracket = true;
    }
    // An open quote or a final backslash carries the value on into the
    // next lines.
    if (inQuotes || escapePending)
        return true;
    // A line that starts with "[" is judged only by its closing bracket, so "[Database" is
    // rejected. Any other line needs an "=" before a comment.
    if (line[start] == '[')
        return !sawCloseBracket;
    return !sawEquals;
}

} // namespace

SettingsFileRepair::Result SettingsFileRepair::repair(const QByteArray& bytes)
{
    Result result;
    result.kept.reserve(bytes.size());
    int number = 0;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        ++number;
        qsizetype end = pos;
        // Example: "a\r\nb" ends line one after the CR LF pair, one break. LF followed by CR
        // counts as two breaks, with an empty line between them.
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n' && (next == end || bytes[end] == '\r'))
            ++next;
        const QByteArrayView line(bytes.constData() + pos, end - pos);
        if (isMalformed(line))
            result.ignored.append({number, QString::fromUtf8(line)});
        else
            result.kept.append(bytes.constData() + pos, next - pos);
        pos = next;
    }
    return result;
}

QString SettingsFileRepair::warning(const QString& fileName, const QList<Line>& ignored)
{
    constexpr qsizetype shownLength = 80;
    QString text =
        QStringLiteral("設定ファイルの次の行を読み取れないため、無視しました。\r\n") + fileName;
    for (const Line& line : ignored) {
        // Each line is trimmed and cut to 80 characters plus an ellipsis, so a 100-character line
        // shows only its first 80.
        QString shown = line.text.trimmed();
        if (shown.size() > shownLength)
            shown = shown.left(shownLength) + QStringLiteral("…");
        text += QStringLiteral("\r\n%1行目: %2").arg(line.number).arg(shown);
    }
    return text;
}
