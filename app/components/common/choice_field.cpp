/*
 * Sets up the drop-down's font, fixed height and frameless transparent look with a dotted brown
 * outline on focus, then fills in its choices. select matches a value exactly, case included, and
 * appends it when it is missing.
 */
#include "components/common/choice_field.h"

#include "main/theme.h"

namespace quillmere {

namespace {
constexpr int textPoints = 14;
}

ChoiceField::ChoiceField(const QStringList& choices, const QString& accessibleName, QWidget* parent)
    : QComboBox(parent) {
    setAccessibleName(accessibleName);
    setFont(theme::font(textPoints));
    setFixedHeight(fieldHeight);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QComboBox { border: none; background: transparent; padding-left: 4px; }"
                                 "QComboBox:focus { border: 1px dotted %1; }")
                      .arg(QColor::fromRgba(theme::brown).name()));
    addItems(choices);
    // An empty choice list gives index -1, so nothing shows as selected.
    setCurrentIndex(choices.isEmpty() ? -1 : 0);
}

void ChoiceField::select(const QString& value) {
    // With choices A and B, select("a") finds nothing because case counts, so it appends "a" at
    // index 2 and selects it.
    int index = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        addItem(value);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

} // namespace quillmere
