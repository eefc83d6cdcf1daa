#pragma once

#include "components/common/record_card.h"
#include "models/unit_model.h"

#include <QString>

namespace quillmere {

class EditorNames;

// One card of the unit list: the unit and the name of its last editor, worked out once when the card is
// built (empty when the users directory does not know the editor).
class UnitListCard final {
public:
    UnitListCard(Unit unit, const EditorNames& editors);

    const Unit& unit() const { return m_unit; }
    const QString& unitEditor() const { return m_unitEditor; }
    // "type > Unit number", the name, the editor and the date.
    CardTexts texts() const;

private:
    Unit m_unit;
    QString m_unitEditor;
};

} // namespace quillmere
