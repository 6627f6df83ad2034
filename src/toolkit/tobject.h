#ifndef BREVANTA_TOOLKIT_TOBJECT_H
#define BREVANTA_TOOLKIT_TOBJECT_H

#include "exceptions.h"

// The common base of everything that can raise an event, handed to handlers as Sender.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// Checked conversion of a Sender: raises EInvalidCast for any other kind of object.
template <class T> T* as(TObject* object)
{
    if (auto* converted = dynamic_cast<T*>(object))
        return converted;
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

#endif // BREVANTA_TOOLKIT_TOBJECT_H
