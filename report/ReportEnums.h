#pragma once

#include <QString>
#include <optional>

enum class BandKind
{
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    ColumnFooter,
    PageFooter,
    ReportSummary
};

enum class ObjectKind
{
    Memo,
    Picture,
    Line,
    Rectangle
};

enum class HAlign
{
    Left,
    Center,
    Right
};

enum class VAlign
{
    Top,
    Center,
    Bottom
};

// How a picture fills its box: stretched, or scaled with its aspect ratio kept
// (centred or at the top left), or at its own size and clipped.
enum class FitMode
{
    Stretch,
    KeepAspect,
    KeepAspectTopLeft,
    Clip
};

enum class PageOrientation
{
    Portrait,
    Landscape
};

// Names of the enum values as template files spell them.
namespace ReportEnumNames {
QString name(BandKind v);
QString name(ObjectKind v);
QString name(HAlign v);
QString name(VAlign v);
QString name(FitMode v);
QString name(PageOrientation v);

template <typename E> std::optional<E> parse(const QString& text);
} // namespace ReportEnumNames
