/*
 * Paints a filled brown push button that can switch into a busy state with a turning arc. setBusy
 * swaps the text between the label and the busy label and starts or stops a 16 ms repaint timer.
 * Each repaint takes the arc's angle from the time elapsed since the busy state began. The width
 * hint comes from the busy content, so the button does not need to grow when it turns busy.
 */
#include "components/general/busy_button.h"

#include "main/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quillmere {

namespace {
const QString busyLabel = QStringLiteral("Please Wait...");
constexpr int labelPoints = 18;
constexpr int circleSize = 28;
constexpr qreal circleStroke = 3;
constexpr int circleGap = 24;
constexpr qreal cornerRadius = 4;
constexpr int frameMilliseconds = 16;
constexpr qreal turnMilliseconds = 1200;
} // namespace

BusyButton::BusyButton(QString label, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(std::move(label)) {
    setText(m_label);
    setFont(theme::font(labelPoints, QFont::Bold));
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    m_animation.setInterval(frameMilliseconds);
    connect(&m_animation, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void BusyButton::setBusy(bool busy) {
    // A repeated setBusy(true) returns here, so the circle's timing is not restarted.
    if (busy == m_busy)
        return;
    m_busy = busy;
    setText(busy ? busyLabel : m_label);
    if (busy) {
        // Restarting the elapsed timer makes each busy period begin its turn from the same angle.
        m_busySince.start();
        m_animation.start();
    } else {
        m_animation.stop();
    }
    update();
}

QSize BusyButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Sized for the busy content (circle, gap and busy label) plus one button height of padding on
    // each side, even while the normal label is shown.
    return {metrics.horizontalAdvance(busyLabel) + circleSize + circleGap + 2 * buttonHeight, buttonHeight};
}

void BusyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QColor fill = QColor::fromRgba(theme::brown);
    // Pressed is tested before hover, so a press under the mouse shows the lighter shade.
    if (isDown())
        fill = fill.lighter(160);
    else if (underMouse())
        fill = fill.lighter(130);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(background, fill);

    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(QColor(255, 255, 255, 180), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), cornerRadius, cornerRadius);
    }

    const QFontMetrics metrics(font());
    const int labelWidth = metrics.horizontalAdvance(text());
    // The circle and the gap count only while busy; the whole content is centred as one block, and
    // the text is drawn left-aligned inside it.
    const int contentWidth = m_busy ? circleSize + circleGap + labelWidth : labelWidth;
    QRectF content((width() - contentWidth) / 2.0, 0, contentWidth, height());

    if (m_busy) {
        paintProgressCircle(painter,
                            QRectF(content.left(), (height() - circleSize) / 2.0, circleSize, circleSize));
        content.setLeft(content.left() + circleSize + circleGap);
    }
    painter.setPen(QColor::fromRgba(theme::white));
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, text());
}

void BusyButton::paintProgressCircle(QPainter& painter, const QRectF& box) const {
    // The fraction of a 1200 ms turn: after 1800 ms, 1.5 mod 1 gives 0.5, a start angle of −180
    // degrees.
    const qreal turned = std::fmod(m_busySince.elapsed() / turnMilliseconds, 1.0);
    constexpr int sixteenthsPerDegree = 16;
    constexpr int arcDegrees = 270;
    // save and restore keep this pen from carrying over to later drawing.
    painter.save();
    painter.setPen(QPen(QColor::fromRgba(theme::white), circleStroke, Qt::SolidLine, Qt::RoundCap));
    const qreal inset = circleStroke / 2;
    // Qt arc angles are in sixteenths of a degree, and negative values run clockwise, so the
    // 270-degree arc turns clockwise; −0.5 × 360 × 16 = −2880.
    painter.drawArc(box.adjusted(inset, inset, -inset, -inset), qRound(-turned * 360 * sixteenthsPerDegree),
                    arcDegrees * sixteenthsPerDegree);
    painter.restore();
}

} // namespace quillmere
