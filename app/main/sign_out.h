#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class Shell;

// The one way out of a session: signs out, empties `loggedUser`, turns focus mode off and shows the sign-in
// screen, unless `requester` has closed meanwhile. The drawer's and the settings' logout and an ended
// session all take it.
QCoro::Task<void> signOutToSignIn(Shell& shell, QPointer<QWidget> requester);

} // namespace quillmere
