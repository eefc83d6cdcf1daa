#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace quillmere {

class LessonParagraph;

// One entry of the lesson overview: its heading, where its value comes from and the step that holds it.
struct OverviewEntry {
    QString heading;
    // The selected text of a drop-down, or the text of a field as typed.
    std::function<QString()> value;
    bool isChoice = false;
    // Shown in red for an empty field.
    QString emptyText = QStringLiteral("Field has no value");
    int step = 0;
};

// The last step of the lesson form: every entry's heading with a pencil to its step, and its value (a text
// field trimmed; an empty one in red). refresh() reads the values again.
class LessonOverview final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(LessonOverview)

public:
    explicit LessonOverview(std::vector<OverviewEntry> entries, QWidget* parent = nullptr);

    void refresh();

signals:
    // A pencil asks for the step that holds its entry.
    void stepRequested(int step);

private:
    std::vector<OverviewEntry> m_entries;
    std::vector<LessonParagraph*> m_values;
};

} // namespace quillmere
