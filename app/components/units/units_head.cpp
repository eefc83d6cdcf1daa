/*
 * Builds the units screen's header row and wires its two buttons. The back arrow pushes the
 * curricula screen. Add New Unit hides the message bar, turns on focus mode and then replaces the
 * screen with the unit form. The form opens in add mode, because it empties the unit entry
 * whenever it opens.
 */
#include "components/units/units_head.h"

#include "components/common/action_button.h"
#include "components/common/screen_dialogs.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace quillmere {

namespace {
constexpr int titlePoints = 26;
constexpr int margin = 15;
} // namespace

UnitsHead::UnitsHead(Shell& shell, const QString& grade, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell) {
    setObjectName(QStringLiteral("unitsHead"));
    setAutoFillBackground(true);

    QPushButton* back =
        createIconButton(QStringLiteral("icons/arrow_back.svg"), QStringLiteral("Back to curricula"),
                         QColor::fromRgba(theme::brown), QStringLiteral("unitsBack"));
    auto* title = new QLabel(grade + QStringLiteral(" Units"));
    title->setObjectName(QStringLiteral("unitsTitle"));
    // Plain text, so a grade holding markup characters is shown as typed.
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme::font(titlePoints, QFont::Bold));
    QPushButton* addUnit =
        createActionButton(QStringLiteral("Add New Unit"), QStringLiteral("icons/plus.svg"),
                           ButtonLook::Brown, QStringLiteral("addNewUnit"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margin, margin, margin, margin);
    row->addWidget(back);
    row->addWidget(title);
    // The stretch pushes Add New Unit to the right edge.
    row->addStretch();
    row->addWidget(addUnit);

    connect(back, &QPushButton::clicked, this, [this] { m_shell.push(ScreenId::Curriculums); });
    connect(addUnit, &QPushButton::clicked, this,
            [this] { startDetached(addNewUnit(), logUi(), QStringLiteral("Adding a unit")); });
}

QCoro::Task<void> UnitsHead::addNewUnit() {
    const QPointer<UnitsHead> alive(this);
    m_shell.messageBar().hide();
    co_await setFocusMode(true);
    // Focus mode is awaited first; if the head was destroyed meanwhile, m_shell is not touched.
    if (alive)
        m_shell.replace(ScreenId::AddUnit);
}

} // namespace quillmere
