#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace quillmere {

// The upper part of the dashboard: the greeting with the signed-in user's name, a random verse, and a
// band with today's date and a clock that follows the local time once a second. The name and the verse
// are fixed for the life of the panel.
class WelcomePanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(WelcomePanel)

public:
    using ClockSource = std::function<QDateTime()>;

    explicit WelcomePanel(QWidget* parent = nullptr);

    // Tests: the clock the panel reads from the next tick on.
    void setClockSource(ClockSource now);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* createGreetingRow();
    QWidget* createDateBand();
    // One clock reading, four texts.
    void _getTime();

    ClockSource m_now;
    QWidget* m_verseColumn = nullptr;
    QLabel* m_dateLine = nullptr;
    QLabel* m_hourMinutes = nullptr;
    QLabel* m_amPM = nullptr;
    // A child of the panel: it stops and goes with the panel, so no tick outlives it.
    QTimer* m_timer;
};

} // namespace quillmere
