#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

struct QuillmereHostServices;

namespace quillmere {

// The installed application's identity, read from the host's version.
struct PackageInfo {
    QString version;     // "1.2.15"
    QString buildNumber; // "13"
    QString appName;
    QString packageName;

    // Splits a product version "1.2.15+13" at "+".
    static PackageInfo fromProductVersion(const QString& productVersion, QString appName,
                                          QString packageName);
};

// What the application asks of the desktop host: the URL opener, the window frame and package information.
// Screens reach the host only through this interface, so tests can hand them a fake.
class HostServices {
public:
    // The visible frame (area without task bars) of the window's screen; nullopt when the screen is unknown.
    using WindowInfoHandler = std::function<void(std::optional<QRectF> visibleFrame)>;

    virtual ~HostServices() = default;

    virtual bool openUrl(const QUrl& url) = 0;
    // The handler runs later, on the UI thread.
    virtual void requestWindowInfo(WindowInfoHandler handler) = 0;
    virtual void setWindowFrame(const QRectF& frame) = 0;
    virtual void setMinimumWindowSize(const QSizeF& size) = 0;
    virtual void setMaximumWindowSize(const QSizeF& size) = 0;
    virtual PackageInfo packageInfo() const = 0;
};

// HostServices over the table of C functions that the host executable hands to the entry point.
class HostServicesTable final : public HostServices {
public:
    explicit HostServicesTable(const QuillmereHostServices& table);

    bool openUrl(const QUrl& url) override;
    void requestWindowInfo(WindowInfoHandler handler) override;
    void setWindowFrame(const QRectF& frame) override;
    void setMinimumWindowSize(const QSizeF& size) override;
    void setMaximumWindowSize(const QSizeF& size) override;
    PackageInfo packageInfo() const override;

private:
    const QuillmereHostServices& m_table;
};

} // namespace quillmere
