#include "screens/curriculums_screen.h"

namespace quillmere {

CurriculumsScreen::CurriculumsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("curriculumsScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("curriculumsBody"));
    setBody(body);
}

} // namespace quillmere
