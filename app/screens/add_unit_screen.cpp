/*
 * Builds the unit editor screen: a UnitEditorHead above a vertically scrolling UnitFormWidget,
 * with the scroll area taking the remaining height.
 */
#include "screens/add_unit_screen.h"

#include "components/units/unit_editor_head.h"
#include "components/units/unit_entries.h"
#include "components/units/unit_form.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmere {

AddUnitScreen::AddUnitScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("addUnitScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("addUnitBody"));

    // The head reads the mode before the form empties the `unit` entry, so the two agree.
    auto* head = new UnitEditorHead(shell, unitOpenedForEditing().has_value(),
                                    chosenCurriculum().grade.value_or(QString()));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("unitFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With the horizontal bar off and the form resizable, the form takes the viewport's width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form is built only after the head; moving it above would let the head read the `unit`
    // entry after the form empties it.
    scroll->setWidget(new UnitFormWidget(shell));

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(head);
    column->addWidget(scroll, 1);
    setBody(body);
}

} // namespace quillmere
