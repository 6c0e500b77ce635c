#pragma once

class Prompter;

// Puts a prompter (not owned) in place for the lifetime of this object and
// restores the one before it afterwards.
class ScopedPrompter
{
public:
    explicit ScopedPrompter(Prompter& prompter);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* m_previous;
};
