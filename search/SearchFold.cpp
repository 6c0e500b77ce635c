/*
 * Folds text for search: ICU's NFKC case folding comes first, then a pass over each UTF-16 unit
 * drops middle dots and turns hiragana into katakana. containsPattern takes text that is already
 * folded, escapes LIKE's special characters and puts % at both ends. The ICU normalizer is fetched
 * once and kept in a function-local static; failing to get it, or failing to normalize, throws
 * std::runtime_error.
 */
#include "search/SearchFold.h"

#include <unicode/unorm2.h>

#include <stdexcept>

namespace SearchFold {

namespace {

const UNormalizer2& nfkcCasefold()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = unorm2_getNFKCCasefoldInstance(&status);
    if (U_FAILURE(status) || !normalizer)
        throw std::runtime_error(std::string("ICU's NFKC case folding is not available: ") +
                                 u_errorName(status));
    return *normalizer;
}

QString normalized(const QString& text)
{
    // If nfkcCasefold throws here, the static stays uninitialised and the next call tries the
    // lookup again.
    static const UNormalizer2& normalizer = nfkcCasefold();
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    // Folding may lengthen a text (ﾎﾟ is two, ㌔ four characters); ICU says
    // how long when the first guess is short.
    QString out(text.size() + text.size() / 2 + 4, Qt::Uninitialized);
    // The first buffer is one and a half times the input plus four, so a 10-unit text gets 19. On
    // overflow ICU returns the length it needs, the buffer is resized to that and the call is
    // repeated; on success it is cut to the written length.
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            unorm2_normalize(&normalizer, source, int32_t(text.size()),
                             reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(length);
            continue;
        }
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ICU could not fold a text: ") +
                                     u_errorName(status));
        out.truncate(length);
        return out;
    }
}

bool isMiddleDot(char16_t c)
{
    // Only U+30FB and U+00B7 are tested, because NFKC has already turned the half-width ･ into
    // U+30FB.
    return c == u'・' || c == u'\u00B7';
}

// Hiragana ぁ..ゔ and the iteration marks ゝゞ sit 0x60 below their katakana;
// the small ゕゖ become the small ヵヶ the same way.
char16_t katakanaOf(char16_t c)
{
    // For example ぇ (U+3047) becomes ェ (U+30A7); anything outside these codes, katakana included,
    // comes back unchanged.
    if ((c >= u'\u3041' && c <= u'\u3096') || c == u'\u309D' || c == u'\u309E')
        return char16_t(c + 0x60);
    return c;
}

} // namespace

QString fold(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QString nfkc = normalized(text);
    QString out;
    out.reserve(nfkc.size());
    for (const QChar qc : nfkc) {
        const char16_t c = qc.unicode();
        // The dot is removed outright and not replaced by a space, so the parts on either side
        // become adjacent.
        if (isMiddleDot(c))
            continue;
        out.append(QChar(katakanaOf(c)));
    }
    return out;
}

QString containsPattern(const QString& folded)
{
    QString pattern;
    pattern.reserve(folded.size() + 8);
    pattern.append(u'%');
    for (const QChar c : folded) {
        // Escaping traced: the folded text 10%_off becomes %10\%\_off%. Eight extra reserved units
        // is only a first guess; the string grows if escaping needs more.
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern.append(u'\\');
        pattern.append(c);
    }
    pattern.append(u'%');
    return pattern;
}

} // namespace SearchFold
