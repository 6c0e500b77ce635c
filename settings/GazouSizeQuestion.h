#pragma once

#include "settings/ImageSizeQuestion.h"

class Prompter;
class TFormGazouSize;

// The size question asked through the image-size window, shown by the prompter.
class GazouSizeQuestion : public ImageSizeQuestion
{
public:
    GazouSizeQuestion(TFormGazouSize& window, Prompter& prompter)
        : m_window(window), m_prompter(prompter)
    {
    }

    std::optional<Answer> ask(QSize original) override;

private:
    TFormGazouSize& m_window;
    Prompter& m_prompter;
};
