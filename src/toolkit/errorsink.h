#ifndef BREVANTA_TOOLKIT_ERRORSINK_H
#define BREVANTA_TOOLKIT_ERRORSINK_H

#include "exceptions.h"

#include <QString>

#include <exception>

// Where an error that leaves an event handler is shown. The application object installs
// itself, so that the controls run their handlers without knowing the application.
class ErrorSink {
public:
    virtual void showException(const QString& message) = 0;

protected:
    ~ErrorSink() = default;
};

// The sink errors go to from now on; nullptr for none, when an error is only logged.
void installErrorSink(ErrorSink* sink);
ErrorSink* errorSink();
void reportError(const QString& message);

// Runs an event handler; an error that leaves it goes to the sink, and the caller goes on.
template <class Handler> void runHandler(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const Exception& error) {
        reportError(error.message());
    } catch (const std::exception& error) {
        reportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
}

#endif // BREVANTA_TOOLKIT_ERRORSINK_H
