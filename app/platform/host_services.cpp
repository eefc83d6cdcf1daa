/*
 * Adapts the host executable's table of C function pointers to HostServices. Each method converts
 * Qt values into the table's plain arguments and passes the table's context first. The table is
 * held by reference, so it has to outlive this object. PackageInfo is built from the table's three
 * product strings.
 */
#include "platform/host_services.h"

#include "quillmere_host_api.h"

#include <memory>

namespace quillmere {

PackageInfo PackageInfo::fromProductVersion(const QString& productVersion, QString appName,
                                            QString packageName) {
    // For "1.2.15+13", plus is 6, giving version "1.2.15" and build "13"; without a "+", the whole
    // text is the version and the build number is empty.
    const auto plus = productVersion.indexOf(QLatin1Char('+'));
    return {plus < 0 ? productVersion : productVersion.left(plus),
            plus < 0 ? QString() : productVersion.mid(plus + 1), std::move(appName), std::move(packageName)};
}

HostServicesTable::HostServicesTable(const QuillmereHostServices& table)
    : m_table(table) {}

bool HostServicesTable::openUrl(const QUrl& url) {
    return m_table.openUrl(m_table.context, url.toString(QUrl::FullyEncoded).toUtf8().constData()) != 0;
}

void HostServicesTable::requestWindowInfo(WindowInfoHandler handler) {
    // The handler travels through the C callback as its context and is freed when it has run.
    auto* pending = new WindowInfoHandler(std::move(handler));
    // The lambda captures nothing, so it converts to the plain C function pointer the table takes.
    m_table.requestWindowInfo(
        m_table.context,
        [](void* callbackContext, int hasScreen, QuillmereRect frame) {
            // Takes the heap handler back, so it is deleted once it has run, even if it throws.
            const std::unique_ptr<WindowInfoHandler> run(static_cast<WindowInfoHandler*>(callbackContext));
            if (hasScreen)
                (*run)(QRectF(frame.left, frame.top, frame.width, frame.height));
            else
                (*run)(std::nullopt);
        },
        pending);
}

void HostServicesTable::setWindowFrame(const QRectF& frame) {
    m_table.setWindowFrame(m_table.context, {frame.left(), frame.top(), frame.width(), frame.height()});
}

void HostServicesTable::setMinimumWindowSize(const QSizeF& size) {
    m_table.setMinimumWindowSize(m_table.context, size.width(), size.height());
}

void HostServicesTable::setMaximumWindowSize(const QSizeF& size) {
    m_table.setMaximumWindowSize(m_table.context, size.width(), size.height());
}

PackageInfo HostServicesTable::packageInfo() const {
    return PackageInfo::fromProductVersion(QString::fromUtf8(m_table.productVersion),
                                           QString::fromUtf8(m_table.productName),
                                           QString::fromUtf8(m_table.internalName));
}

} // namespace quillmere
