/*
 * Implements the floating error bar: a child of the window that is kept placed over the lower
 * right part of it, painted as a red rounded box, and hidden again by a single-shot timer. An
 * event filter on the window re-places the bar on each resize, and showError() re-places, raises
 * and restarts the timer on every message.
 */
#include "main/message_bar.h"

#include "main/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quillmere {

namespace {
constexpr int innerSpacing = 16;
constexpr qreal cornerRadius = 5;
constexpr int textPoints = 12;
} // namespace

MessageBar::MessageBar(QWidget& window)
    : QWidget(&window)
    , m_window(window)
    , m_text(new QLabel(this)) {
    setObjectName(QStringLiteral("messageBar"));
    setAccessibleName(tr("Message"));
    // Leaves the area outside the rounded path transparent, so only the box shows.
    setAttribute(Qt::WA_TranslucentBackground);

    m_text->setObjectName(QStringLiteral("messageBarText"));
    m_text->setFont(theme::font(textPoints));
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::WindowText, QColor::fromRgba(theme::white));
    m_text->setPalette(textPalette);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(innerSpacing, 0, innerSpacing, 0);
    layout->addWidget(m_text);

    m_removal.setSingleShot(true);
    connect(&m_removal, &QTimer::timeout, this, &QWidget::hide);

    // The bar follows the window's size through this filter rather than through a layout.
    window.installEventFilter(this);
    QWidget::hide();
}

void MessageBar::showError(const QString& text, std::chrono::milliseconds shownFor) {
    m_text->setText(text);
    setAccessibleName(text);
    // Placed again before showing, since the window may have been resized while the bar was
    // hidden.
    placeOverWindow();
    show();
    // Raised over the screens the navigator has added since the bar was created.
    raise();
    // Starting a running timer restarts it, so a new message gets its full time.
    m_removal.start(shownFor);
}

QString MessageBar::text() const {
    return m_text->text();
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Resize)
        placeOverWindow();
    return QWidget::eventFilter(watched, event);
}

void MessageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(box, QColor::fromRgba(theme::errorRed));
}

void MessageBar::hideEvent(QHideEvent* event) {
    // Only an explicit hide ends the message; the window being hidden does not.
    if (isHidden())
        m_removal.stop();
    QWidget::hideEvent(event);
}

void MessageBar::placeOverWindow() {
    const QSize window = m_window.size();
    // With a 1000 by 800 window the bar runs from x = 605 to the right edge, 395 wide, and from y
    // = 740 (800 - 10 - 50).
    const int left = qRound(leftEdgeOfWidth * window.width());
    setGeometry(left, window.height() - bottomGap - boxHeight, window.width() - left, boxHeight);
}

} // namespace quillmere
