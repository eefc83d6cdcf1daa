/*
 * Builds the unit editor's head row: an icon back button, then a title that takes the remaining
 * width. The back button starts a detached dialog that asks before leaving focus mode, with the
 * units listing named as the screen to go to.
 */
#include "components/units/unit_editor_head.h"

#include "components/common/action_button.h"
#include "components/common/screen_dialogs.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/shell.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quillmere {

namespace {
constexpr int titlePoints = 26;
constexpr int margin = 15;
} // namespace

UnitEditorHead::UnitEditorHead(Shell& shell, bool editing, const QString& grade, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell) {
    setObjectName(QStringLiteral("unitEditorHead"));
    QPushButton* back =
        createIconButton(QStringLiteral("icons/arrow_back.svg"), QStringLiteral("Exit focus mode"),
                         QColor::fromRgba(theme::brown), QStringLiteral("unitEditorBack"));
    // Example: grade "3" gives "Editing a 3 Unit" when editing and "Adding new Unit in 3"
    // otherwise; the grade is inserted as given.
    auto* title = new QLabel(editing ? QStringLiteral("Editing a ") + grade + QStringLiteral(" Unit")
                                     : QStringLiteral("Adding new Unit in ") + grade);
    title->setObjectName(QStringLiteral("unitEditorTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme::font(titlePoints, QFont::Bold));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margin, margin, margin, margin);
    row->addWidget(back);
    row->addWidget(title, 1);
    connect(back, &QPushButton::clicked, this, &UnitEditorHead::showUnitFocusModeDialog);
}

void UnitEditorHead::showUnitFocusModeDialog() {
    // The dialog runs in the background; this widget is passed along with the shell.
    startDetached(showExitFocusModeDialog(m_shell, *this, ScreenId::UnitsListing), logUi(),
                  QStringLiteral("Leaving the unit editor"));
}

} // namespace quillmere
