/*
 * Builds the client stack that the application talks to the local content server through, shows
 * the application's root widget in a window of its own, and drives it by object names. One network
 * manager and one set of endpoints, all pointing at the server's single origin, feed the account
 * client and the store client, which are bundled with inert host services into the context the
 * root widget receives. Call showRoot before any other helper, since all of them go through
 * m_root. Every wait polls for up to loadMilliseconds and throws std::runtime_error when it runs
 * out, so a caller never goes on from a state that did not come.
 */
#pragma once

// The application in a window of its own for the screenshots, driven like a provider would drive it.

#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "inert_host_services.h"
#include "main/dialog_owner.h"
#include "main/message_bar.h"
#include "main/navigator.h"
#include "main/quillmere_provider.h"
#include "main/shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <nlohmann/json.hpp>
#include <quillmere/content_server.h>
#include <stdexcept>

namespace quillmere::screenshots {

// Every picture is taken of the window after it is resized to this size.
inline constexpr QSize windowSize{1280, 720};
// Upper bound for each wait below; a wait that runs past it throws.
inline constexpr int loadMilliseconds = 10000;

void writeEntry(const char* key, const nlohmann::ordered_json& value);

// The application in a window of its own, driven like a provider would drive it.
class Session {
public:
    // Members are built in declaration order, and the account and store clients take m_network and
    // m_endpoints (the store also takes m_account), so those fields must stay declared above the
    // ones that use them.
    Session(content::ContentServer& server, QDir output)
        : m_endpoints(ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(server.origin())),
                                                     QStringLiteral("quillmere-local"),
                                                     QStringLiteral("local")))
        , m_account(m_network, m_endpoints)
        , m_store(m_network, m_endpoints, m_account)
        , m_context{m_account, m_store, m_host}
        , m_output(std::move(output)) {}

    // Each call builds a new window; replacing m_window deletes the old one together with the root
    // widget parented to it, so any widget reference taken before the call must not be used after
    // it.
    void showRoot(bool signedIn) {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_root = new QuillmereProvider(signedIn, m_context, m_window.get());
        layout->addWidget(m_root);
        m_window->resize(windowSize);
        m_window->show();
        // Waiting for exposure makes the first grab draw real content rather than an unpainted
        // window.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            throw std::runtime_error("The window was never shown");
    }

    Shell& shell() const { return m_root->shell(); }
    QWidget* top() const { return m_root->navigator().top(); }

    // The named widget in the dialog open now.
    template <typename Widget>
    Widget& findInDialog(const char* objectName) const {
        QDialog* dialog = m_root->dialogs().current();
        auto* widget = dialog ? dialog->findChild<Widget*>(QString::fromLatin1(objectName)) : nullptr;
        if (!widget)
            throw std::runtime_error(std::string("No widget ") + objectName + " in an open dialog");
        return *widget;
    }

    // Compares whether a dialog is open with `open`, so the same call waits either for a dialog to
    // appear or for it to close.
    void waitForDialog(bool open) {
        if (!QTest::qWaitFor([&] { return (m_root->dialogs().current() != nullptr) == open; },
                             loadMilliseconds))
            throw std::runtime_error(open ? "No dialog opened" : "The dialog stayed open");
    }

    // Waits until `condition` holds, or fails with `what`.
    template <typename Condition>
    void waitFor(Condition condition, const char* what) {
        if (!QTest::qWaitFor(condition, loadMilliseconds))
            throw std::runtime_error(std::string("Timed out waiting for ") + what);
    }

    template <typename Widget>
    Widget& find(const char* objectName) const {
        // Only the screen on top of the navigator is searched; a widget inside a dialog needs
        // findInDialog.
        auto* widget = m_root->navigator().top()->findChild<Widget*>(QString::fromLatin1(objectName));
        if (!widget)
            throw std::runtime_error(std::string("No widget ") + objectName + " on the screen shown");
        return *widget;
    }

    void press(const char* objectName) {
        QTest::mouseClick(&find<QAbstractButton>(objectName), Qt::LeftButton);
    }
    void type(const char* objectName, const QString& text) {
        QTest::keyClicks(&find<QLineEdit>(objectName), text);
    }

    void waitForScreen(const char* objectName) {
        const QString name = QString::fromLatin1(objectName);
        // Screens are told apart by the object name of the navigator's top widget.
        if (!QTest::qWaitFor([&] { return m_root->navigator().top()->objectName() == name; },
                             loadMilliseconds))
            throw std::runtime_error(std::string("The screen ") + objectName + " never opened");
    }

    void waitForMessageBar(bool shown) {
        if (!QTest::qWaitFor([&] { return m_root->messageBar().isVisible() == shown; }, loadMilliseconds))
            throw std::runtime_error(shown ? "No message bar was shown" : "The message bar stayed");
    }

    // Writes the window, and any dialog open over it, to `fileName`.
    void capture(const char* fileName);
    // The same without letting the screen settle first, for a state that does not last.
    void captureNow(const char* fileName);

private:
    QNetworkAccessManager m_network;
    ServiceEndpoints m_endpoints;
    AccountClient m_account;
    FirestoreClient m_store;
    test::InertHostServices m_host;
    AppContext m_context;
    QDir m_output;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window through Qt parenting, and null until showRoot runs.
    QuillmereProvider* m_root = nullptr;
};

} // namespace quillmere::screenshots
