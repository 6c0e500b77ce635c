/*
 * Swaps Prompter::current() to the given prompter and puts the earlier pointer back on
 * destruction, so nested scopes unwind in order.
 */
#include "ui/ScopedPrompter.h"

#include "ui/Prompter.h"

ScopedPrompter::ScopedPrompter(Prompter& prompter) : m_previous(Prompter::current())
{
    Prompter::current() = &prompter;
}

ScopedPrompter::~ScopedPrompter()
{
    Prompter::current() = m_previous;
}
