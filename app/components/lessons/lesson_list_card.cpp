/*
 * Builds one card's texts from its lesson and the editor name looked up once at construction; any
 * absent lesson field shows as empty text.
 */
#include "components/lessons/lesson_list_card.h"

#include "components/common/editor_names.h"

namespace quillmere {

// m_lesson is declared before m_lessonEditor, so it is already filled when the editor name is
// looked up from its lastUpdatedBy.
LessonListCard::LessonListCard(Lesson lesson, const EditorNames& editors)
    : m_lesson(std::move(lesson))
    , m_lessonEditor(editors.nameOf(m_lesson.lastUpdatedBy)) {}

CardTexts LessonListCard::texts() const {
    // A lesson of type "Intro" with number "3" heads its card "Intro > Lesson 3".
    return CardTexts{m_lesson.type.value_or(QString()) + QStringLiteral(" > Lesson ") +
                         m_lesson.number.value_or(QString()),
                     m_lesson.title.value_or(QString()), m_lessonEditor,
                     m_lesson.lastUpdatedAt.value_or(QString())};
}

} // namespace quillmere
