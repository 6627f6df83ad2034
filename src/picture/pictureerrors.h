#ifndef BREVANTA_PICTURE_PICTUREERRORS_H
#define BREVANTA_PICTURE_PICTUREERRORS_H

#include <QString>

#include <stdexcept>

// Errors are exceptions; the application object shows the ones that leave a handler. The base
// lives here, with the errors a picture raises, so that the pipeline needs nothing above it.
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

#endif // BREVANTA_PICTURE_PICTUREERRORS_H
