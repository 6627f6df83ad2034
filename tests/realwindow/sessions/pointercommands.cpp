/*
 * Flattens pointer steps, in order, into the words of one input command; an empty list gives no
 * words.
 */
#include "pointercommands.h"

QStringList pointerCommands(
    const QList<PointerStep>& steps, const std::function<QStringList(QPoint device)>& move)
{
    QStringList commands;
    for (const PointerStep& step : steps) {
        switch (step.kind) {
        case PointerStep::Move:
            // The caller converts the coordinates here, so only moves depend on the client;
            // buttons and waits are the same for all.
            commands << move(step.at);
            break;
        case PointerStep::Press:
            commands << QStringLiteral("down") << QString::number(step.button);
            break;
        case PointerStep::Release:
            commands << QStringLiteral("up") << QString::number(step.button);
            break;
        case PointerStep::Wait:
            commands << QStringLiteral("wait") << QString::number(step.ms);
            break;
        }
    }
    return commands;
}
