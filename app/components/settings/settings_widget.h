#pragma once

#include <QWidget>

namespace quillmere {

class Shell;

// The settings body: the head band above the account form, which is centred in a vertical scroll view.
class SettingsWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(SettingsWidget)

public:
    explicit SettingsWidget(Shell& shell, QWidget* parent = nullptr);
};

} // namespace quillmere
