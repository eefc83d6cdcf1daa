#include "components/general/cover_picture.h"

#include <QPainter>

namespace quillmere {

CoverPicture::CoverPicture(std::shared_future<QImage> picture, QWidget* parent)
    : QWidget(parent)
    , m_decoding(std::move(picture)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CoverPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_picture.isNull())
        m_picture = QPixmap::fromImage(m_decoding.get());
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
