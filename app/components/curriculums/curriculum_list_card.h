#pragma once

#include "components/common/editor_names.h"
#include "components/common/record_card.h"
#include "components/curriculums/tinted_background.h"
#include "models/curriculum_model.h"

#include <QObject>

namespace quillmere {

// The texts of a curriculum's card: type " > " grade, the name, the last editor's name from `editors`
// (empty when the directory does not know the id) and the date as stored.
CardTexts curriculumCardTexts(const Curriculum& curriculum, const EditorNames& editors);

// The colour a curriculum's card is tinted in: its colour text read with toColor, or the application's
// brown when the stored text cannot be read.
QRgb curriculumCardColour(const Curriculum& curriculum);

// The cards of the curricula list: the shared card painted over the sign-in background picture, scaled to
// cover the card, aligned top centre and multiplied by the curriculum's colour. The editor names are read
// once per load of the list, so a rebuilt list names the users as the directory holds them then.
class CurriculumListCard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(CurriculumListCard)

public:
    explicit CurriculumListCard(QObject* parent = nullptr);

    // The delegate to set on the list view whose model is a RecordListModel<Curriculum>.
    RecordCard& delegate() const { return *m_delegate; }
    void setEditorNames(EditorNames editors) { m_editors = std::move(editors); }
    const EditorNames& editorNames() const { return m_editors; }
    const TintedBackground& backgrounds() const { return m_backgrounds; }

private:
    EditorNames m_editors;
    TintedBackground m_backgrounds;
    RecordCard* m_delegate;
};

} // namespace quillmere
