/*
 * Draws a 270-degree arc that makes one full turn per second. A timer repaints it about 30 times a
 * second, and the timer runs only between show and hide. The angle comes from the elapsed clock
 * rather than from a count of frames, so late or skipped timer ticks never slow the turn; they
 * only make it coarser.
 */
#include "components/common/progress_ring.h"

#include <QPainter>
#include <cmath>

namespace quillmere {

namespace {
constexpr int frameMilliseconds = 33;
constexpr qreal turnMilliseconds = 1000.0;
constexpr int sixteenthsPerDegree = 16;
constexpr int arcDegrees = 270;
} // namespace

ProgressRing::ProgressRing(int diameter, qreal strokeWidth, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_strokeWidth(strokeWidth)
    , m_colour(std::move(colour)) {
    setFixedSize(diameter, diameter);
    setAccessibleName(QStringLiteral("In progress"));
    m_animation.setInterval(frameMilliseconds);
    connect(&m_animation, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_colour, m_strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // This is the fraction of the current turn. For example, 2500 ms elapsed gives 2.5, fmod gives
    // 0.5, and the start angle is -0.5*360*16 = -2880 sixteenths; a negative angle makes the arc
    // turn clockwise.
    const qreal turned = std::fmod(m_since.elapsed() / turnMilliseconds, 1.0);
    // The pen straddles the path, so insetting by half the stroke keeps the whole ring inside the
    // widget.
    const qreal inset = m_strokeWidth / 2;
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                    qRound(-turned * 360 * sixteenthsPerDegree), arcDegrees * sixteenthsPerDegree);
}

void ProgressRing::showEvent(QShowEvent* event) {
    // The clock restarts at each show, so the ring always starts from the same angle.
    m_since.start();
    m_animation.start();
    QWidget::showEvent(event);
}

void ProgressRing::hideEvent(QHideEvent* event) {
    m_animation.stop();
    QWidget::hideEvent(event);
}

} // namespace quillmere
