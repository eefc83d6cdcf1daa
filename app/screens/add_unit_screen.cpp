#include "screens/add_unit_screen.h"

namespace quillmere {

AddUnitScreen::AddUnitScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("addUnitScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("addUnitBody"));
    setBody(body);
}

} // namespace quillmere
