#ifndef BREVANTA_TOOLKIT_EXCEPTIONS_H
#define BREVANTA_TOOLKIT_EXCEPTIONS_H

// Every error the program raises: those of a picture (below the toolkit) and the toolkit's own.
#include "picture/pictureerrors.h"

// An object was used as a class it is not.
class EInvalidCast : public Exception {
    using Exception::Exception;
};

#endif // BREVANTA_TOOLKIT_EXCEPTIONS_H
