#include "components/general/cover_picture.h"

#include <QPainter>

namespace quillmere {

CoverPicture::CoverPicture(QPixmap picture, QWidget* parent)
    : QWidget(parent)
    , m_picture(std::move(picture)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CoverPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qreal ratio = devicePixelRatioF();
    m_scaled = m_picture.scaled(size() * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    m_scaled.setDevicePixelRatio(ratio);
}

void CoverPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF shown = m_scaled.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), m_scaled);
}

} // namespace quillmere
