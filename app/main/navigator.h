#pragma once

#include <QStackedWidget>
#include <functional>

namespace quillmere {

// The one stack of screens. Every screen is built fresh by a factory when it is opened; the navigator
// takes ownership of it.
class Navigator final : public QStackedWidget {
    Q_OBJECT
    Q_DISABLE_COPY(Navigator)

public:
    using ScreenFactory = std::function<QWidget*()>;

    explicit Navigator(QWidget* parent = nullptr);

    // Closes the top screen (deleted once control returns to the event loop) and shows a fresh one in its
    // place. Screens below the top stay as they are.
    void replace(const ScreenFactory& factory);
    // Shows a fresh screen on top. Nothing ever returns to the screens below it, so they are closed (deleted
    // once control returns to the event loop) rather than kept alive unseen for the rest of the session.
    void push(const ScreenFactory& factory);

    QWidget* top() const;

private:
    void showOnTop(QWidget* screen);
    void close(QWidget* screen);
};

} // namespace quillmere
