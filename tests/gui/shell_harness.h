#pragma once

// The application shell in a window of its own, against a fresh in-process content server with one
// provider account and a fresh in-memory state store. Build one per test function.

#include "inert_host_services.h"
#include "main/dialog_owner.h"
#include "main/message_bar.h"
#include "main/navigator.h"
#include "main/quillmere_provider.h"
#include "main/shell.h"
#include "platform/host_services.h"
#include "platform/preferences_store.h"
#include "singleton/singleton.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <utility>

namespace quillmere::test {

inline nlohmann::ordered_json entry(const char* key) {
    return Singleton::getSingleton(QString::fromLatin1(key));
}

inline void setEntry(const char* key, const nlohmann::ordered_json& value) {
    await(Singleton::setSingleton(QString::fromLatin1(key), value));
}

class ShellHarness {
public:
    static constexpr QSize windowSize{1280, 720};

    // `server` sets up the in-process content server (a short token lifetime, a fixed port).
    explicit ShellHarness(bool signedIn = false, content::ServerSettings server = {})
        : m_fixture(std::move(server))
        , m_context{m_fixture.account(), m_fixture.store(), m_host} {
        await(Singleton::init(std::make_unique<InMemoryPreferencesStore>()));
        setEntry("user", nlohmann::ordered_json::object());
        setEntry("users", nlohmann::ordered_json::object());
        setEntry("lockNavigation", {{"status", false}});
        if (signedIn)
            m_fixture.signIn();

        showRoot(signedIn);
    }

    // A new root in a new window, built from what the state store holds now.
    void showRoot(bool signedIn) {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_root = new QuillmereProvider(signedIn, m_context, m_window.get());
        layout->addWidget(m_root);
        m_root->shell().setTimings(shortTimings);
        m_window->resize(windowSize);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The screens' fixed delays, short enough for tests that wait on conditions.
    static constexpr ScreenTimings shortTimings{std::chrono::milliseconds(20), std::chrono::milliseconds(50)};

    // Seeds the content store: {"Curricula": [{"id": "...", "data": {plain values}}], ...}.
    void seed(const nlohmann::ordered_json& collections) {
        m_fixture.server().importJson({{"collections", collections}});
    }

    LocalContentFixture& fixture() { return m_fixture; }
    InertHostServices& host() { return m_host; }
    QWidget* window() const { return m_window.get(); }
    QuillmereProvider& root() const { return *m_root; }
    Navigator& navigator() const { return m_root->navigator(); }
    MessageBar& messageBar() const { return m_root->messageBar(); }
    DialogOwner& dialogs() const { return m_root->dialogs(); }
    Shell& shell() const { return m_root->shell(); }
    QWidget* top() const { return navigator().top(); }

    // The named widget on the screen now shown; fails the test when there is none.
    template <typename Widget>
    Widget* find(const char* objectName) const {
        auto* widget = top() ? top()->findChild<Widget*>(QString::fromLatin1(objectName)) : nullptr;
        if (!widget)
            qWarning("No widget \"%s\" on the screen shown", objectName);
        return widget;
    }

    // The named widget inside the dialog open now; fails the test when there is none.
    template <typename Widget>
    Widget* findInDialog(const char* objectName) const {
        QDialog* dialog = dialogs().current();
        auto* widget = dialog ? dialog->findChild<Widget*>(QString::fromLatin1(objectName)) : nullptr;
        if (!widget)
            qWarning("No widget \"%s\" in an open dialog", objectName);
        return widget;
    }

    // Presses the button showing `text` in the dialog open now; false when there is no such button.
    bool answerDialog(const QString& text) const {
        QDialog* dialog = dialogs().current();
        if (!dialog)
            return false;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    void closeWindow() { m_window.reset(); }

private:
    LocalContentFixture m_fixture;
    InertHostServices m_host;
    AppContext m_context;
    std::unique_ptr<QWidget> m_window;
    QuillmereProvider* m_root = nullptr;
};

} // namespace quillmere::test
