/*
 * Builds the lessons screen: a head above a list of the lessons of the unit stored under
 * `choosenUnit`, then starts fetching them.
 */
#include "screens/lessons_listing_screen.h"

#include "components/lessons/lesson_entries.h"
#include "components/lessons/lessons_head_widget.h"
#include "components/lessons/lessons_list_widget.h"
#include "singleton/state_keys.h"

#include <QVBoxLayout>

namespace quillmere {

LessonsListingScreen::LessonsListingScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("lessonsListingScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("lessonsListingBody"));
    // The unit id is read once, here. Without an `id` in the entry, the list is given an empty id.
    auto* list = new LessonsListWidget(shell, entryText(StateKey::choosenUnit, "id").value_or(QString()));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new LessonsHeadWidget(shell));
    column->addWidget(list, 1);
    setBody(body);
    // The fetch starts only after the list is placed in the body.
    list->fetchLessons();
}

} // namespace quillmere
