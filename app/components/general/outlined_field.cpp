/*
 * Gives the sign-in screens' line edits one look, with a placeholder that doubles as the
 * accessible name, a fixed 56-point height and an outline that thickens in the brown on focus.
 * createEmailField applies that look to a new field and adds input-method hints suited to
 * addresses.
 */
#include "components/general/outlined_field.h"

#include "main/theme.h"

#include <QLineEdit>

namespace quillmere {

namespace {
constexpr int fieldHeight = 56;
constexpr int textPoints = 16;
} // namespace

void styleAsOutlinedField(QLineEdit& field, const QString& hint) {
    field.setPlaceholderText(hint);
    field.setAccessibleName(hint);
    field.setFont(theme::font(textPoints));
    field.setFixedHeight(fieldHeight);
    field.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // On focus the border grows from 1 to 2 pixels and the padding shrinks from 12 to 11, so the
    // text start stays at 13 pixels from the edge and does not jump.
    field.setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; padding: 0 12px;"
                       " background: white; }"
                       "QLineEdit:focus { border: 2px solid %2; padding: 0 11px; }")
            .arg(QColor::fromRgba(theme::fieldOutline).name(), QColor::fromRgba(theme::brown).name()));
}

QLineEdit* createEmailField(const QString& objectName) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    styleAsOutlinedField(*field, QStringLiteral("Email"));
    // These hints replace the line edit's input-method hints as a whole.
    field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    return field;
}

} // namespace quillmere
