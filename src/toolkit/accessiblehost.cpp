#include "accessiblehost.h"

#include "accessiblecontrol.h"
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

std::vector<TControl*> AccessibleHost::exposedControls() const
{
    std::vector<TControl*> exposed;
    for (TControl* control : control()->controls()) {
        if (AccessibleControl::isExposed(control))
            exposed.push_back(control);
    }
    return exposed;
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
    return int(exposedControls().size()) + QAccessibleWidget::childCount();
}

QAccessibleInterface* AccessibleHost::child(int index) const
{
    if (index < 0)
        return nullptr;
    const std::vector<TControl*> exposed = exposedControls();
    if (index < int(exposed.size()))
        return AccessibleControl::of(exposed[index]);
    return QAccessibleWidget::child(index - int(exposed.size()));
}

int AccessibleHost::indexOfChild(const QAccessibleInterface* child) const
{
    const std::vector<TControl*> exposed = exposedControls();
    if (const auto* light = dynamic_cast<const AccessibleControl*>(child)) {
        const auto found = std::find(exposed.begin(), exposed.end(), light->control());
        return found == exposed.end() ? -1 : int(found - exposed.begin());
    }
    const int index = QAccessibleWidget::indexOfChild(child);
    return index < 0 ? -1 : int(exposed.size()) + index;
}

QAccessibleInterface* AccessibleHost::childAt(int x, int y) const
{
    // Topmost first: the windows laid on this one, then the light controls from the top down.
    for (int index = QAccessibleWidget::childCount() - 1; index >= 0; --index) {
        QAccessibleInterface* window = QAccessibleWidget::child(index);
        if (window && !window->state().invisible && window->rect().contains(x, y))
            return window;
    }
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    const std::vector<TControl*> exposed = exposedControls();
    for (auto it = exposed.rbegin(); it != exposed.rend(); ++it) {
        if ((*it)->visible() && (*it)->boundsRect().contains(local))
            return AccessibleControl::of(*it);
    }
    return nullptr;
}
