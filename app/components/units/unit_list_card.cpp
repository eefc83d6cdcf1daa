/*
 * Builds a unit card once, resolving the editor's name up front, and gives the card its display
 * texts.
 */
#include "components/units/unit_list_card.h"

#include "components/common/editor_names.h"

namespace quillmere {

UnitListCard::UnitListCard(Unit unit, const EditorNames& editors)
    : m_unit(std::move(unit))
    , m_unitEditor(editors.nameOf(m_unit.lastUpdatedBy)) {}

CardTexts UnitListCard::texts() const {
    // An absent type or number leaves its slot empty, giving " > Unit ".
    return CardTexts{m_unit.type.value_or(QString()) + QStringLiteral(" > Unit ") +
                         m_unit.number.value_or(QString()),
                     m_unit.name.value_or(QString()), m_unitEditor, m_unit.lastUpdatedAt.value_or(QString())};
}

} // namespace quillmere
