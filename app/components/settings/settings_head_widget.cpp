/*
 * Builds the white title band of the settings screen, with the title at the left and the logout
 * button pushed to the right by a stretch; clicking logout starts signOutToSignIn as a detached
 * coroutine.
 */
#include "components/settings/settings_head_widget.h"

#include "components/common/action_button.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/sign_out.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quillmere {

namespace {
constexpr int margin = 15;
constexpr int titlePoints = 26;
} // namespace

SettingsHeadWidget::SettingsHeadWidget(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell) {
    setObjectName(QStringLiteral("settingsHead"));
    // Auto-fill makes the widget paint its palette's Window colour, so setting that colour to the
    // theme white fills the whole band.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, QColor::fromRgba(theme::white));
    setPalette(white);

    auto* title = new QLabel(QStringLiteral("Account Settings"));
    title->setObjectName(QStringLiteral("settingsTitle"));
    title->setFont(theme::font(titlePoints, QFont::Bold));

    QPushButton* logout = createActionButton(QStringLiteral("Logout"), QStringLiteral("icons/logout.svg"),
                                             ButtonLook::White, QStringLiteral("settingsLogout"));
    // The icon after the text.
    logout->setLayoutDirection(Qt::RightToLeft);
    // The handler returns at once; the sign-out and the switch to sign-in run in the background
    // and are logged under the auth category.
    connect(logout, &QPushButton::clicked, this, [this] {
        startDetached(signOutToSignIn(m_shell, this), logAuth(), QStringLiteral("Settings logout"));
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margin, margin, margin, margin);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(logout);
}

} // namespace quillmere
