#include "main/navigator.h"

namespace quillmere {

Navigator::Navigator(QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("navigator"));
}

void Navigator::replace(const ScreenFactory& factory) {
    QWidget* const closing = top();
    QWidget* const opening = factory();
    showOnTop(opening);
    if (closing)
        close(closing);
}

void Navigator::push(const ScreenFactory& factory) {
    showOnTop(factory());
    while (count() > 1)
        close(widget(0));
}

QWidget* Navigator::top() const {
    return count() > 0 ? widget(count() - 1) : nullptr;
}

void Navigator::showOnTop(QWidget* screen) {
    setCurrentIndex(addWidget(screen));
}

void Navigator::close(QWidget* screen) {
    // Deleted later: the closing screen may be the caller, still inside one of its own handlers.
    removeWidget(screen);
    screen->deleteLater();
}

} // namespace quillmere
