#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace quillmere {

class Shell;
enum class ScreenId;

// The navigation drawer at the left of every framed screen: the logo, the six main areas and the account
// logout. In focus mode (state-store entry `lockNavigation`) it shows a marker and ignores every press.
class HeaderWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(HeaderWidget)

public:
    explicit HeaderWidget(Shell& shell, QWidget* parent = nullptr);

private:
    void openEntry(ScreenId screen);
    QCoro::Task<void> logout();

    Shell& m_shell;
};

} // namespace quillmere
