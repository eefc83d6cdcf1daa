/*
 * Places a CurriculumChooser as the whole screen body, without margins, and asks it to fetch the
 * curricula once it is in place.
 */
#include "screens/choose_curriculum_units_screen.h"

#include "components/units/curriculum_chooser.h"

#include <QVBoxLayout>

namespace quillmere {

ChooseCurriculumUnitsScreen::ChooseCurriculumUnitsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("chooseCurriculumUnitsScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("chooseCurriculumUnitsBody"));
    auto* chooser = new CurriculumChooser(shell);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chooser);
    setBody(body);
    // The fetch starts once, at construction, after the chooser sits in the body.
    chooser->fetchCurriculums();
}

} // namespace quillmere
