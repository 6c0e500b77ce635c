/*
 * Maps each report enum to the word template files use, and back again. Each enum has one
 * constexpr table of value and name pairs. name() searches the table by value and parse() searches
 * it by text, so both directions read the same pairs. An unknown value gives an empty string and
 * unknown text gives std::nullopt, so callers can tell unreadable input from a real value.
 */
#include "report/ReportEnums.h"

#include <array>
#include <utility>

namespace {
// A fixed array of value and ASCII-name pairs, where N is the number of pairs.
template <typename E, std::size_t N> using Table = std::array<std::pair<E, const char*>, N>;

constexpr Table<BandKind, 7> bandKinds{{{BandKind::ReportTitle, "ReportTitle"},
                                        {BandKind::PageHeader, "PageHeader"},
                                        {BandKind::ColumnHeader, "ColumnHeader"},
                                        {BandKind::MasterData, "MasterData"},
                                        {BandKind::ColumnFooter, "ColumnFooter"},
                                        {BandKind::PageFooter, "PageFooter"},
                                        {BandKind::ReportSummary, "ReportSummary"}}};
constexpr Table<ObjectKind, 4> objectKinds{{{ObjectKind::Memo, "Memo"},
                                            {ObjectKind::Picture, "Picture"},
                                            {ObjectKind::Line, "Line"},
                                            {ObjectKind::Rectangle, "Rectangle"}}};
constexpr Table<HAlign, 3> hAligns{
    {{HAlign::Left, "Left"}, {HAlign::Center, "Center"}, {HAlign::Right, "Right"}}};
constexpr Table<VAlign, 3> vAligns{
    {{VAlign::Top, "Top"}, {VAlign::Center, "Center"}, {VAlign::Bottom, "Bottom"}}};
constexpr Table<FitMode, 4> fitModes{{{FitMode::Stretch, "Stretch"},
                                      {FitMode::KeepAspect, "KeepAspect"},
                                      {FitMode::KeepAspectTopLeft, "KeepAspectTopLeft"},
                                      {FitMode::Clip, "Clip"}}};
constexpr Table<PageOrientation, 2> orientations{
    {{PageOrientation::Portrait, "Portrait"}, {PageOrientation::Landscape, "Landscape"}}};

// A linear scan; for example, lookup(bandKinds, BandKind::PageFooter) gives "PageFooter".
template <typename E, std::size_t N> QString lookup(const Table<E, N>& table, E v)
{
    for (const auto& [value, text] : table)
        if (value == v)
            return QString::fromLatin1(text);
    return {};
}

template <typename E, std::size_t N>
std::optional<E> reverse(const Table<E, N>& table, const QString& text)
{
    // The text must match exactly, case included: "MasterData" parses and "masterdata" does not.
    for (const auto& [value, name] : table)
        if (text == QLatin1String(name))
            return value;
    return std::nullopt;
}
} // namespace

namespace ReportEnumNames {
QString name(BandKind v)
{
    return lookup(bandKinds, v);
}
QString name(ObjectKind v)
{
    return lookup(objectKinds, v);
}
QString name(HAlign v)
{
    return lookup(hAligns, v);
}
QString name(VAlign v)
{
    return lookup(vAligns, v);
}
QString name(FitMode v)
{
    return lookup(fitModes, v);
}
QString name(PageOrientation v)
{
    return lookup(orientations, v);
}

// These are explicit specializations of the header's template; parse() for any other type has no
// definition and fails at link time.
template <> std::optional<BandKind> parse<BandKind>(const QString& t)
{
    return reverse(bandKinds, t);
}
template <> std::optional<ObjectKind> parse<ObjectKind>(const QString& t)
{
    return reverse(objectKinds, t);
}
template <> std::optional<HAlign> parse<HAlign>(const QString& t)
{
    return reverse(hAligns, t);
}
template <> std::optional<VAlign> parse<VAlign>(const QString& t)
{
    return reverse(vAligns, t);
}
template <> std::optional<FitMode> parse<FitMode>(const QString& t)
{
    return reverse(fitModes, t);
}
template <> std::optional<PageOrientation> parse<PageOrientation>(const QString& t)
{
    return reverse(orientations, t);
}
} // namespace ReportEnumNames
