#pragma once

#include <QWidget>

namespace quillmere {

class Shell;

// The sign-in screen: no drawer; its whole body is the sign-in panel.
class LoginScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(LoginScreen)

public:
    explicit LoginScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
