#ifndef BREVANTA_TOOLKIT_EXCEPTIONS_H
#define BREVANTA_TOOLKIT_EXCEPTIONS_H

#include <QString>

#include <stdexcept>

// Errors are exceptions; the application object shows the ones that leave a handler.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A file could not be opened for reading.
class EFOpenError : public Exception {
    using Exception::Exception;
};

// A picture could not be decoded, or its kind is not known.
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};

// An object was used as a class it is not.
class EInvalidCast : public Exception {
    using Exception::Exception;
};

#endif // BREVANTA_TOOLKIT_EXCEPTIONS_H
