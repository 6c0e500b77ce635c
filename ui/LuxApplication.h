#pragma once

#include <QApplication>
#include <functional>

class Prompter;

// The application object of both programs. It speaks Japanese in Qt's own
// dialogs. An exception that leaves an event handler ends up here and is
// shown once, as an error box through the prompter handed in (the default
// error box); AbortOperation passes without a box.
class LuxApplication : public QApplication
{
    Q_OBJECT

public:
    // The prompter is not owned; without one, errors go to the console.
    LuxApplication(int& argc, char** argv, Prompter* prompter = nullptr);

    bool notify(QObject* receiver, QEvent* event) override;

    Prompter* prompter() const { return m_prompter; }
    void setPrompter(Prompter* prompter) { m_prompter = prompter; }

    // Shows the message of an exception that reached the event loop (or a
    // handler that catches like it) through the given prompter.
    static void showException(const std::exception& error, Prompter& prompter);
    // What the program knows beyond an exception's own text (for example
    // that the database connection is gone and what the user can do): the
    // box's whole text in place of the exception's own, or an empty text.
    // Cleared with an empty function.
    using Explainer = std::function<QString(const std::exception&)>;
    static void setExplainer(Explainer explainer);

private:
    Prompter* m_prompter;
};
