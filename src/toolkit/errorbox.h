#ifndef BREVANTA_TOOLKIT_ERRORBOX_H
#define BREVANTA_TOOLKIT_ERRORBOX_H

#include <QString>

class QWidget;

// The modal error box over the main window: an error icon, the caption and the text, and an
// OK button. It blocks the whole program, stays over the window it blocks, and returns once
// it is answered.
void showErrorBox(QWidget* owner, const QString& caption, const QString& text);

#endif // BREVANTA_TOOLKIT_ERRORBOX_H
