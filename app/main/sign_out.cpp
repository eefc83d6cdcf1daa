#include "main/sign_out.h"

#include "backend/account_client.h"
#include "components/common/screen_dialogs.h"
#include "main/shell.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

namespace quillmere {

QCoro::Task<void> signOutToSignIn(Shell& shell, QPointer<QWidget> requester) {
    shell.app().account.signOut();
    co_await Singleton::setSingleton(StateKey::loggedUser, nlohmann::ordered_json::object());
    // The sign-in screen has no editor to protect; a focus mode left on would lock the next session's drawer.
    co_await setFocusMode(false);
    if (requester)
        shell.replace(ScreenId::Login);
}

} // namespace quillmere
