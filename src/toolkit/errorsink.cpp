/*
 * Hands each message to the installed, unowned sink, or logs it; "%s" keeps percent signs in it
 * literal.
 */
#include "errorsink.h"

#include <QtGlobal>

namespace {

ErrorSink* installedSink = nullptr;

} // namespace

void installErrorSink(ErrorSink* sink)
{
    installedSink = sink;
}

ErrorSink* errorSink()
{
    return installedSink;
}

void reportError(const QString& message)
{
    if (installedSink)
        installedSink->showException(message);
    else
        qCritical("%s", qUtf8Printable(message));
}
