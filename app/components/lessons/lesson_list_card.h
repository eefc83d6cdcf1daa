#pragma once

#include "components/common/record_card.h"
#include "models/lesson_model.h"

#include <QString>

namespace quillmere {

class EditorNames;

// One card of the lesson list: the lesson and the name of its last editor (`lessonEditor`), worked out once
// when the card is built; empty when the users directory does not know the editor.
class LessonListCard final {
public:
    LessonListCard(Lesson lesson, const EditorNames& editors);

    const Lesson& lesson() const { return m_lesson; }
    const QString& lessonEditor() const { return m_lessonEditor; }
    // "type > Lesson number", the title, the editor and the date.
    CardTexts texts() const;

private:
    Lesson m_lesson;
    QString m_lessonEditor;
};

} // namespace quillmere
