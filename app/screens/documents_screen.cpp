#include "screens/documents_screen.h"

namespace quillmere {

DocumentsScreen::DocumentsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("documentsScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("documentsBody"));
    setBody(body);
}

} // namespace quillmere
