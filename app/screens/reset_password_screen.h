#pragma once

#include <QWidget>

namespace quillmere {

class Shell;

// The password-reset screen: no drawer; its whole body is the reset panel.
class ResetPasswordScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ResetPasswordScreen)

public:
    explicit ResetPasswordScreen(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
