#ifndef BREVANTA_TOOLKIT_EVENTS_H
#define BREVANTA_TOOLKIT_EVENTS_H

#include <functional>

class TObject;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

// Event slots: plain callables, usually a handler bound to the form by slot().
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent
    = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// Binds a member handler to its object, so that several controls can share one handler.
template <class Form, class... Args> auto slot(Form* form, void (Form::*handler)(Args...))
{
    return [form, handler](Args... args) { (form->*handler)(args...); };
}

#endif // BREVANTA_TOOLKIT_EVENTS_H
