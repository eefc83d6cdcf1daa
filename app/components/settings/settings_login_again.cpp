/*
 * Signs out before the state write and checks the screen only after that write completes, so a
 * screen closed meanwhile still gets signed out and cleared.
 */
#include "components/settings/settings_login_again.h"

#include "backend/account_client.h"
#include "main/shell.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

namespace quillmere {

QCoro::Task<void> settingsLoginAgain(Shell& shell, QPointer<QWidget> screen) {
    shell.app().account.signOut();
    co_await Singleton::setSingleton(StateKey::loggedUser, nlohmann::ordered_json::object());
    if (screen)
        shell.replace(ScreenId::Login);
}

} // namespace quillmere
