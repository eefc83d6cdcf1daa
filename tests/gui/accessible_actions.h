#pragma once

// Drives controls as an assistive tool does: through their accessibility interface's named actions, never
// through their widget API.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>

namespace quillmere::test {

// The names of the actions `widget` offers assistive tools; empty when it offers none.
inline QStringList accessibleActions(QWidget* widget) {
    QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible || !accessible->actionInterface())
        return {};
    return accessible->actionInterface()->actionNames();
}

// Performs the named action ("Press", "Toggle", ...); false when the widget does not offer it.
inline bool doAccessibleAction(QWidget* widget, const QString& action) {
    if (!accessibleActions(widget).contains(action))
        return false;
    QAccessible::queryAccessibleInterface(widget)->actionInterface()->doAction(action);
    return true;
}

} // namespace quillmere::test
