#pragma once

#include <QSize>
#include <optional>

// The size question of the photo import: reduce to a width or keep the
// picture's own size, asked with the picture's size in view.
class ImageSizeQuestion
{
public:
    struct Answer
    {
        bool resize = true;
        int destWidth = 1024; // the width to reduce to, as the window last had it
    };

    virtual ~ImageSizeQuestion() = default;
    // Nothing when the user cancels.
    virtual std::optional<Answer> ask(QSize original) = 0;
};
