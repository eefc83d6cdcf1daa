/*
 * Adapts Qt's window and desktop calls to the table of C functions that the application library
 * calls. Each static function gets the bridge back from its void* context through bridge(). It
 * reaches the window through a QPointer, so the frame and size setters do nothing once the window
 * is gone. Window information is answered asynchronously through the caller's callback.
 */
#include "host_services_bridge.h"

#include <QDesktopServices>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace quillmere::host {

namespace {

HostServicesBridge& bridge(void* context) {
    return *static_cast<HostServicesBridge*>(context);
}

int toPixels(double logical) {
    return static_cast<int>(std::lround(logical));
}

} // namespace

HostServicesBridge::HostServicesBridge(QWidget& window, QByteArray productVersion, QByteArray productName,
                                       QByteArray internalName)
    : m_window(&window)
    , m_productVersion(std::move(productVersion))
    , m_productName(std::move(productName))
    , m_internalName(std::move(internalName))
    , m_table{QUILLMERE_HOST_API_VERSION,
              this,
              &HostServicesBridge::openUrl,
              &HostServicesBridge::requestWindowInfo,
              &HostServicesBridge::setWindowFrame,
              &HostServicesBridge::setMinimumWindowSize,
              &HostServicesBridge::setMaximumWindowSize,
              m_productVersion.constData(),
              m_productName.constData(),
              m_internalName.constData()} {}

// The context is ignored. StrictMode refuses a malformed URL instead of repairing it, and the
// result is 1 only when the URL is valid and the desktop opened it.
int HostServicesBridge::openUrl(void*, const char* utf8Url) {
    const auto url = QUrl(QString::fromUtf8(utf8Url), QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url) ? 1 : 0;
}

void HostServicesBridge::requestWindowInfo(void* context, QuillmereWindowInfoCallback callback,
                                           void* callbackContext) {
    QWidget* window = bridge(context).m_window;
    // Answered on a later turn of the event loop, as a native plug-in call would be.
    QTimer::singleShot(0, window, [window, callback, callbackContext] {
        const QScreen* screen = window->screen();
        if (!screen) {
            // Status 0 with an empty rectangle says no screen is known. Status 1 carries the
            // screen's available geometry, which leaves out areas such as taskbars.
            callback(callbackContext, 0, {});
            return;
        }
        const QRect visible = screen->availableGeometry();
        callback(callbackContext, 1,
                 {double(visible.left()), double(visible.top()), double(visible.width()),
                  double(visible.height())});
    });
}

void HostServicesBridge::setWindowFrame(void* context, QuillmereRect frame) {
    if (QWidget* window = bridge(context).m_window) {
        window->resize(toPixels(frame.width), toPixels(frame.height));
        window->move(toPixels(frame.left), toPixels(frame.top));
    }
}

void HostServicesBridge::setMinimumWindowSize(void* context, double width, double height) {
    if (QWidget* window = bridge(context).m_window)
        window->setMinimumSize(toPixels(width), toPixels(height));
}

void HostServicesBridge::setMaximumWindowSize(void* context, double width, double height) {
    if (QWidget* window = bridge(context).m_window)
        window->setMaximumSize(toPixels(width), toPixels(height));
}

} // namespace quillmere::host
