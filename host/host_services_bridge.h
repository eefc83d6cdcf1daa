#pragma once

#include "quillmere_host_api.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

namespace quillmere::host {

// The host's services for the application library, as the table of C functions it expects: the URL
// opener, the window frame of `window` and the host's version.
class HostServicesBridge {
public:
    HostServicesBridge(QWidget& window, QByteArray productVersion, QByteArray productName,
                       QByteArray internalName);
    HostServicesBridge(const HostServicesBridge&) = delete;
    HostServicesBridge& operator=(const HostServicesBridge&) = delete;

    const QuillmereHostServices& table() const { return m_table; }

private:
    static int openUrl(void* context, const char* utf8Url);
    static void requestWindowInfo(void* context, QuillmereWindowInfoCallback callback, void* callbackContext);
    static void setWindowFrame(void* context, QuillmereRect frame);
    static void setMinimumWindowSize(void* context, double width, double height);
    static void setMaximumWindowSize(void* context, double width, double height);

    QPointer<QWidget> m_window;
    QByteArray m_productVersion;
    QByteArray m_productName;
    QByteArray m_internalName;
    QuillmereHostServices m_table;
};

} // namespace quillmere::host
