/*
 * Builds the units screen: a head showing the chosen curriculum's grade sits above a list of that
 * curriculum's units. The units are fetched once both are laid out.
 */
#include "screens/units_listing_screen.h"

#include "components/units/unit_entries.h"
#include "components/units/unit_list.h"
#include "components/units/units_head.h"

#include <QVBoxLayout>

namespace quillmere {

UnitsListingScreen::UnitsListingScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("unitsListingScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("unitsListingBody"));

    // Head and list read the chosen curriculum once, as the screen opens.
    const Curriculum curriculum = chosenCurriculum();
    // A chosen curriculum with no id, or no grade, hands the list or head an empty string instead.
    auto* list = new UnitList(shell, curriculum.id.value_or(QString()));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new UnitsHead(shell, curriculum.grade.value_or(QString())));
    column->addWidget(list, 1);
    setBody(body);
    // The fetch starts last, once the list sits in the body.
    list->fetchUnits();
}

} // namespace quillmere
