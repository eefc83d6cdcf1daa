/*
 * Supplies the curricula list's card delegate. For each model index, the Curriculum found by
 * recordAt feeds two things: the card texts, with editor names taken from m_editors, and the tint
 * colour for the shared background picture. An unreadable colour falls back to the application's
 * brown.
 */
#include "components/curriculums/curriculum_list_card.h"

#include "components/common/asset_images.h"
#include "components/common/record_list_model.h"
#include "helpers/color_text.h"
#include "main/theme.h"

#include <stdexcept>

namespace quillmere {

CardTexts curriculumCardTexts(const Curriculum& curriculum, const EditorNames& editors) {
    // The first line is always type, " > " and grade; a missing part becomes an empty string,
    // leaving just the separator.
    return CardTexts{curriculum.type.value_or(QString()) + QStringLiteral(" > ") +
                         curriculum.grade.value_or(QString()),
                     curriculum.name.value_or(QString()), editors.nameOf(curriculum.lastUpdatedBy),
                     curriculum.lastUpdatedAt.value_or(QString())};
}

QRgb curriculumCardColour(const Curriculum& curriculum) {
    try {
        return toColor(curriculum.color);
    } catch (const std::invalid_argument&) {
        return theme::brown;
    }
}

CurriculumListCard::CurriculumListCard(QObject* parent)
    : QObject(parent)
    , m_backgrounds(decodeAssetPicture(QStringLiteral("app-background.jpg")))
    , m_delegate(new RecordCard(
          [this](const QModelIndex& index) {
              return curriculumCardTexts(RecordListModel<Curriculum>::recordAt(index), m_editors);
          },
          this)) {
    m_delegate->setBackground([this](QPainter& painter, const QRect& card, const QModelIndex& index) {
        m_backgrounds.paint(painter, card,
                            curriculumCardColour(RecordListModel<Curriculum>::recordAt(index)));
    });
}

} // namespace quillmere
