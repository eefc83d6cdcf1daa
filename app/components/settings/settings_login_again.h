#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class Shell;

// Signs out, empties `loggedUser` and shows the sign-in screen, unless `screen` has closed meanwhile.
// The settings screen's way out after a name change, a reset request or its "Logout".
QCoro::Task<void> settingsLoginAgain(Shell& shell, QPointer<QWidget> screen);

} // namespace quillmere
