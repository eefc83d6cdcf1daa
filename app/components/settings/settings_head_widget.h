#pragma once

#include <QWidget>

namespace quillmere {

class Shell;

// The settings title band: "Account Settings" at the left, "Logout" at the right.
class SettingsHeadWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(SettingsHeadWidget)

public:
    explicit SettingsHeadWidget(Shell& shell, QWidget* parent = nullptr);

private:
    Shell& m_shell;
};

} // namespace quillmere
