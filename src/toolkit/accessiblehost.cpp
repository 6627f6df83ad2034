#include "accessiblehost.h"

#include "accessiblecontrol.h"
#include "accessibleline.h"
#include "controlchanges.h"
#include "controlhost.h"
#include "twincontrol.h"

#include <algorithm>

namespace {

QAccessibleInterface* interfaceForHost(const QString& className, QObject* object)
{
    if (className == QLatin1String("ControlHost")) {
        if (auto* host = qobject_cast<ControlHost*>(object))
            return new AccessibleHost(host);
    }
    return nullptr;
}

} // namespace

AccessibleHost::AccessibleHost(ControlHost* host)
    : QAccessibleWidget(host, host->isWindow() ? QAccessible::Window : QAccessible::Pane)
{
}

void AccessibleHost::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceForHost);
        installControlChanges(AccessibleControl::changes());
        return true;
    }();
    Q_UNUSED(installed);
}

TWinControl* AccessibleHost::control() const
{
    return static_cast<ControlHost*>(widget())->control();
}

std::vector<QAccessibleInterface*> AccessibleHost::children() const
{
    std::vector<QAccessibleInterface*> found;
    // Later windows lie over earlier ones. A hidden window is left out: it is not there until
    // shown, so no screen reader keeps what it was told of it while it was hidden.
    const QObjectList& objects = widget()->children();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        auto* window = qobject_cast<ControlHost*>(*it);
        if (window && !window->isWindow() && window->control()->visible()) {
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window))
                found.push_back(face);
        }
    }
    const std::vector<TControl*>& controls = control()->controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        AccessibleControl* light = AccessibleControl::of(*it);
        if (!light)
            continue;
        for (AccessibleLine* line : light->lines())
            found.push_back(line);
        found.push_back(light);
    }
    return found;
}

QString AccessibleHost::text(QAccessible::Text type) const
{
    // A window goes by its caption; a panel by the name the program gave it.
    if (type == QAccessible::Name && !widget()->isWindow())
        return control()->accessibleName();
    return QAccessibleWidget::text(type);
}

int AccessibleHost::childCount() const
{
    return int(children().size());
}

QAccessibleInterface* AccessibleHost::child(int index) const
{
    const std::vector<QAccessibleInterface*> all = children();
    return index >= 0 && index < int(all.size()) ? all[index] : nullptr;
}

int AccessibleHost::indexOfChild(const QAccessibleInterface* child) const
{
    const std::vector<QAccessibleInterface*> all = children();
    const auto found = std::find(all.begin(), all.end(), child);
    return found == all.end() ? -1 : int(found - all.begin());
}

QAccessibleInterface* AccessibleHost::childAt(int x, int y) const
{
    // The first shown child that holds the point, as a walk in order finds it.
    for (QAccessibleInterface* child : children()) {
        const QAccessible::State state = child->state();
        if (!state.invisible && !state.offscreen && child->rect().contains(x, y))
            return child;
    }
    return nullptr;
}
