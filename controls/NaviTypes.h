#pragma once

// Types of the captioned navigator.
enum class TNaviBorders
{
    nbNone,
    nbFrame,
    nbTopBottom,
    nbLeftRight
};

enum class TCaptionLayout
{
    cbLeft,
    cbRight,
    cbTop,
    cbBottom
};

// The navigator's ten buttons, in their fixed order.
enum class TNavigateBtn
{
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};

constexpr int NaviButtonCount = 10;
