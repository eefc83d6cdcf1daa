#pragma once

#include "platform/host_services.h"

#include <QList>
#include <QUrl>

namespace quillmere::test {

// Host services for tests, screenshots and benchmarks: no window frame, the product version of the
// build, and a URL opener that only remembers what it was handed.
class InertHostServices final : public HostServices {
public:
    bool openUrl(const QUrl& url) override {
        openedUrls.append(url);
        return true;
    }
    void requestWindowInfo(WindowInfoHandler handler) override { handler(std::nullopt); }
    void setWindowFrame(const QRectF&) override {}
    void setMinimumWindowSize(const QSizeF&) override {}
    void setMaximumWindowSize(const QSizeF&) override {}
    PackageInfo packageInfo() const override {
        return {installedVersion, QStringLiteral("13"), QStringLiteral("Quillmere Provider"),
                QStringLiteral("quillmere_provider_app")};
    }

    QList<QUrl> openedUrls;
    // What packageInfo() reports as the installed version.
    QString installedVersion = QStringLiteral("1.2.15");
};

} // namespace quillmere::test
