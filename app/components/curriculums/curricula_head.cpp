/*
 * Lays out the head of the curricula screen as one row: the title label, a stretch, and the add
 * button, with 15-point margins all round. A click on the button is passed on as addRequested, and
 * the widget keeps no other state.
 */
#include "components/curriculums/curricula_head.h"

#include "components/common/action_button.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quillmere {

namespace {
constexpr int titlePoints = 26;
constexpr int margin = 15;
} // namespace

CurriculaHead::CurriculaHead(QWidget* parent)
    : QWidget(parent)
    , m_add(createActionButton(QStringLiteral("Add New Curriculum"), QStringLiteral("icons/plus.svg"),
                               ButtonLook::Brown, QStringLiteral("addNewCurriculum"))) {
    setObjectName(QStringLiteral("curriculaHead"));
    // Auto-fill paints the palette's window colour, so the band has its own background instead of
    // showing its parent through.
    setAutoFillBackground(true);

    auto* title = new QLabel(QStringLiteral("Grades Curriculum"));
    title->setObjectName(QStringLiteral("curriculaTitle"));
    // Plain text format keeps the title from ever being read as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme::font(titlePoints, QFont::Bold));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margin, margin, margin, margin);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(m_add);

    // This connects signal to signal: the button's clicked is re-emitted as addRequested, and the
    // checked flag is dropped.
    connect(m_add, &QPushButton::clicked, this, &CurriculaHead::addRequested);
}

} // namespace quillmere
