/*
 * Builds the curriculum editor screen: a head row with a back button and a title, above the form
 * in a scroll area that takes the remaining height. The form is made first so the head can ask
 * whether it is editing. The back button leaves through the focus-mode exit dialog toward the
 * curricula list.
 */
#include "screens/add_curriculum_screen.h"

#include "components/common/action_button.h"
#include "components/common/screen_dialogs.h"
#include "components/curriculums/curriculum_form.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/shell.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int titlePoints = 26;
constexpr int headMargin = 15;
} // namespace

AddCurriculumScreen::AddCurriculumScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent)
    , m_form(new CurriculumForm(shell)) {
    setObjectName(QStringLiteral("addCurriculumScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("addCurriculumBody"));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("curriculumFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // With the horizontal bar off, a resizable widget follows the viewport's width, so the form
    // only scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from field to field, and the form scrolls to the field reached.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(m_form);

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(createHead(shell, m_form->isEditing()));
    // Stretch 1 gives the scroll area all the height the head leaves free.
    column->addWidget(scroll, 1);
    setBody(body);
}

QWidget* AddCurriculumScreen::createHead(Shell& shell, bool editing) {
    auto* head = new QWidget;
    head->setObjectName(QStringLiteral("curriculumEditorHead"));
    QPushButton* back = createIconButton(QStringLiteral("icons/arrow_back.svg"), QStringLiteral("Back"),
                                         QColor::fromRgba(theme::brown), QStringLiteral("editorBack"));
    auto* title =
        new QLabel(editing ? QStringLiteral("Editing Curriculum") : QStringLiteral("Adding new Curriculum"));
    title->setObjectName(QStringLiteral("editorTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme::font(titlePoints, QFont::Bold));

    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(headMargin, headMargin, headMargin, headMargin);
    row->addWidget(back);
    row->addSpacing(10);
    row->addWidget(title, 1);

    // The dialog runs as a detached task, so the click handler returns at once; a failure is
    // logged under the UI category.
    connect(back, &QPushButton::clicked, this, [this, &shell] {
        startDetached(showExitFocusModeDialog(shell, *this, ScreenId::Curriculums), logUi(),
                      QStringLiteral("Leaving the curriculum editor"));
    });
    return head;
}

} // namespace quillmere
