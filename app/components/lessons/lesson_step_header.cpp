/*
 * Draws and describes one step header. showForCurrentStep derives the passed and active flags from
 * the current step, updates the accessible description and schedules a repaint. paintEvent reads
 * those flags to choose the colours and whether to draw a tick or the number. sizeHint measures
 * the title in bold, the active look, and the painted title is elided when the widget is narrower.
 */
#include "components/lessons/lesson_step_header.h"

#include "main/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmere {

namespace {
constexpr int circleSize = 24;
constexpr int titleGap = 8;
constexpr int padding = 6;
constexpr int titlePoints = 14;
constexpr int numberPoints = 12;
const QColor inactiveGrey(0x9E, 0x9E, 0x9E);
} // namespace

LessonStepHeader::LessonStepHeader(int step, const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_step(step) {
    setObjectName(QStringLiteral("stepHeader%1").arg(step));
    setText(title);
    setAccessibleName(title);
    setFont(theme::font(titlePoints));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Starts as if step 0 were current, so header 0 is active and the rest are grey until the form
    // calls this again.
    showForCurrentStep(0);
}

void LessonStepHeader::showForCurrentStep(int currentStep) {
    // With current step 2: header 1 is passed and active, header 2 is active but not passed, and
    // header 3 is neither.
    m_passed = currentStep > m_step;
    m_active = currentStep >= m_step;
    // The number is one-based, so step 0 is announced as "Step 1 of 5".
    QString state = QStringLiteral("Step %1 of 5").arg(m_step + 1);
    if (m_passed)
        state += QStringLiteral(", completed");
    else if (currentStep == m_step)
        state += QStringLiteral(", current");
    setAccessibleDescription(state);
    update();
}

QSize LessonStepHeader::sizeHint() const {
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    const QFontMetrics metrics(bold);
    // Width is 6 + 24 + 8 + the bold title width + 6. Height is the larger of the circle and a
    // text line, plus 12.
    return QSize(padding + circleSize + titleGap + metrics.horizontalAdvance(text()) + padding,
                 std::max(circleSize, metrics.height()) + 2 * padding);
}

QSize LessonStepHeader::minimumSizeHint() const {
    // A minimum width of 36 is just the padded circle.
    return QSize(padding + circleSize + padding, sizeHint().height());
}

void LessonStepHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor brown = QColor::fromRgba(theme::brown);
    const QColor ink = m_active ? brown : inactiveGrey;

    // The circle sits at the left padding and is centred vertically whatever the widget's height.
    const QRectF circle(padding, (height() - circleSize) / 2.0, circleSize, circleSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(circle);
    if (m_passed) {
        QPainterPath tick;
        // The tick's points are fractions of circleSize, so the tick scales with the circle.
        tick.moveTo(circle.left() + circleSize * 0.27, circle.top() + circleSize * 0.52);
        tick.lineTo(circle.left() + circleSize * 0.43, circle.top() + circleSize * 0.68);
        tick.lineTo(circle.left() + circleSize * 0.74, circle.top() + circleSize * 0.35);
        painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(Qt::white);
        painter.setFont(theme::font(numberPoints));
        painter.drawText(circle, Qt::AlignCenter, QString::number(m_step + 1));
    }

    // The title box starts 8 pixels right of the circle and takes the remaining width.
    const QRect title(int(circle.right()) + titleGap, 0, width() - int(circle.right()) - titleGap, height());
    QFont titleFont = font();
    titleFont.setWeight(m_active ? QFont::Bold : QFont::Normal);
    painter.setFont(titleFont);
    painter.setPen(m_active ? QColor(Qt::black) : inactiveGrey);
    // Elided to the box width, so a narrow header ends in an ellipsis instead of running off the
    // edge.
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, title.width()));

    // All drawing happens here, so keyboard focus has to be shown by this ring.
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(theme::primaryBrown), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

} // namespace quillmere
