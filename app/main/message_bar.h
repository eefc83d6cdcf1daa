#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>

class QLabel;

namespace quillmere {

// The transient message bar: one overlay floating at the bottom of the window, over the right part of it
// (from 0.605 of the width to the right edge). It holds a red rounded box with white text and removes
// itself after two seconds, or the time given; hide() removes it at once.
class MessageBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(MessageBar)

public:
    static constexpr int displayMilliseconds = 2000;
    static constexpr double leftEdgeOfWidth = 0.605;
    static constexpr int boxHeight = 50;
    static constexpr int bottomGap = 10;

    // Floats over `window`, which owns it.
    explicit MessageBar(QWidget& window);

    // Shows `text` in the red box for `shownFor`, replacing any message still showing.
    void showError(const QString& text,
                   std::chrono::milliseconds shownFor = std::chrono::milliseconds(displayMilliseconds));
    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placeOverWindow();

    QWidget& m_window;
    QLabel* m_text;
    QTimer m_removal;
};

} // namespace quillmere
