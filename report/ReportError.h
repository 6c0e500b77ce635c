#pragma once

#include <QString>
#include <stdexcept>

// A failure of the report engine: a file that cannot be written or read.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message)
    {
    }
    QString message() const { return FMessage; }

private:
    QString FMessage;
};
