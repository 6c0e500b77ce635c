#pragma once

#include "ui/LuxApplication.h"

#include <stdexcept>

class Prompter;

// Hands the running application a prompter for its default error box while
// this object lives, and gives the one before it back afterwards.
class AppPrompter
{
public:
    explicit AppPrompter(Prompter& prompter) : m_app(running()), m_previous(m_app.prompter())
    {
        m_app.setPrompter(&prompter);
    }
    ~AppPrompter() { m_app.setPrompter(m_previous); }
    AppPrompter(const AppPrompter&) = delete;
    AppPrompter& operator=(const AppPrompter&) = delete;

private:
    static LuxApplication& running()
    {
        auto* app = qobject_cast<LuxApplication*>(QCoreApplication::instance());
        if (!app)
            throw std::logic_error("The tests run without the program's application class.");
        return *app;
    }

    LuxApplication& m_app;
    Prompter* m_previous;
};
