#include "main/quillmere_provider.h"

#include "backend/account_client.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/dialog_owner.h"
#include "main/message_bar.h"
#include "main/navigator.h"
#include "main/shell.h"
#include "main/sign_out.h"
#include "main/theme.h"

#include <QDialog>
#include <QLocale>
#include <QPixmapCache>
#include <QPointer>
#include <QVBoxLayout>
#include <chrono>

namespace quillmere {

namespace {

const QString applicationTitle = QStringLiteral("Quillmere Provider App");
constexpr int pixmapCacheKilobytes = 2048;
const QString sessionEndedMessage = QStringLiteral("Your session has ended. Please sign in again.");
// Longer than a failure's two seconds: it often meets a provider coming back to the screen.
constexpr std::chrono::seconds sessionEndedMessageTime{8};

QCoro::Task<void> returnToSignIn(Shell& shell, QPointer<QWidget> root) {
    // A dialog left open would keep its form over the sign-in screen.
    if (QDialog* dialog = shell.dialogs().current())
        dialog->reject();
    co_await signOutToSignIn(shell, root);
    if (root)
        shell.messageBar().showError(sessionEndedMessage, sessionEndedMessageTime);
}

} // namespace

struct QuillmereProvider::Private {
    Private(QuillmereProvider& root, AppContext& context)
        : navigator(new Navigator(&root))
        , messageBar(new MessageBar(root))
        , dialogs(new DialogOwner(root))
        , shell(context, *navigator, *messageBar, *dialogs) {}

    Navigator* navigator;
    MessageBar* messageBar;
    DialogOwner* dialogs;
    Shell shell;
};

QuillmereProvider::QuillmereProvider(bool signedIn, AppContext& context, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(*this, context)) {
    setObjectName(QStringLiteral("quillmereProvider"));
    // Every date and number the application shows follows the en-US conventions.
    const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(usEnglish);
    setLocale(usEnglish);
    setPalette(theme::lightPalette());
    setAutoFillBackground(true);
    // The widget style caches the pieces it draws under keys that include each widget's palette. Screens
    // are built afresh on every visit, so most entries belong to screens that are gone: a small cache
    // keeps what the screen on view needs without filling up with the rest over a day's work.
    QPixmapCache::setCacheLimit(pixmapCacheKilobytes);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->navigator);

    d->shell.replace(signedIn ? ScreenId::Dashboard : ScreenId::Login);
    window()->setWindowTitle(applicationTitle);
    // Queued: the operation that met the ended session finishes its own failure path first, so that what
    // it shows gives way to the message and the sign-in screen.
    connect(&context.account, &AccountClient::sessionEnded, this, &QuillmereProvider::endSession,
            Qt::QueuedConnection);
}

void QuillmereProvider::endSession() {
    qCInfo(logAuth) << "Session ended; back to the sign-in screen";
    startDetached(returnToSignIn(d->shell, this), logAuth(), QStringLiteral("Ending the session"));
}

QuillmereProvider::~QuillmereProvider() {
    // The screens refer to the shell: they go first.
    delete d->navigator;
}

Navigator& QuillmereProvider::navigator() {
    return *d->navigator;
}

MessageBar& QuillmereProvider::messageBar() {
    return *d->messageBar;
}

DialogOwner& QuillmereProvider::dialogs() {
    return *d->dialogs;
}

Shell& QuillmereProvider::shell() {
    return d->shell;
}

} // namespace quillmere
