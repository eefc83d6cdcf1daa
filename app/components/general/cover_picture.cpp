#include "components/general/cover_picture.h"

#include <QPainter>
#include <chrono>
#include <utility>

namespace quillmere {

namespace {
// How often a picture still decoding is looked at; the check itself costs nothing.
constexpr std::chrono::milliseconds decodingCheckInterval{10};
} // namespace

CoverPicture::CoverPicture(Decoder decode, QWidget* parent)
    : QWidget(parent)
    , m_decode(std::move(decode)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_decodingCheck.setInterval(decodingCheckInterval);
    connect(&m_decodingCheck, &QTimer::timeout, this, [this] {
        if (takeDecodedPicture()) {
            m_decodingCheck.stop();
            update();
        }
    });
}

bool CoverPicture::takeDecodedPicture() {
    if (m_decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    m_picture = QPixmap::fromImage(m_decoding.get());
    return true;
}

const QPixmap& CoverPicture::scaledToCover() {
    // Scaled when drawn rather than on every resize: a window being laid out is resized several times
    // before its first frame.
    const qreal ratio = devicePixelRatioF();
    if (m_scaled.isNull() ||
        m_scaled.size() != m_picture.size().scaled(size() * ratio, Qt::KeepAspectRatioByExpanding)) {
        m_scaled = m_picture.scaled(size() * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(ratio);
    }
    return m_scaled;
}

void CoverPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), palette().window());
        // After this frame is out, not during it.
        if (m_decode) {
            QTimer::singleShot(0, this, [this, decode = std::exchange(m_decode, nullptr)] {
                m_decoding = decode();
                m_decodingCheck.start();
            });
        }
        return;
    }
    const QPixmap& scaled = scaledToCover();
    const QSizeF shown = scaled.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), scaled);
}

} // namespace quillmere
