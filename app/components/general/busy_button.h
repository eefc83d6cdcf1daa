#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTimer>

namespace quillmere {

// The filled dark brown button of the sign-in screens: full width, 72 points high, its label in white bold
// 18 points. While busy it shows a turning white progress circle, a 24-point gap and "Please Wait...".
// It stays enabled in both states; the action behind it decides what a press while busy means.
class BusyButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY(BusyButton)

public:
    static constexpr int buttonHeight = 72;

    explicit BusyButton(QString label, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintProgressCircle(QPainter& painter, const QRectF& box) const;

    QString m_label;
    bool m_busy = false;
    QTimer m_animation;
    QElapsedTimer m_busySince;
};

} // namespace quillmere
