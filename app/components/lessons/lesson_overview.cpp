/*
 * Builds the overview step: for each entry, a bold heading with a pencil button, and below it a
 * value paragraph, all stacked in one column. The entries are kept so that refresh() can call each
 * entry's value function again. m_values is filled in entry order, so index i restyles entry i's
 * paragraph. A pencil emits stepRequested with its entry's step.
 */
#include "components/lessons/lesson_overview.h"

#include "components/common/action_button.h"
#include "components/lessons/lesson_paragraph.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int headingPoints = 15;
constexpr int valueGap = 10;
constexpr int entryGap = 20;
constexpr int pencilIconSize = 18;
} // namespace

LessonOverview::LessonOverview(std::vector<OverviewEntry> entries, QWidget* parent)
    : QWidget(parent)
    , m_entries(std::move(entries)) {
    setObjectName(QStringLiteral("lessonOverview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The index also numbers the object names, so the first entry gets "overviewEdit0" and
    // "overviewValue0".
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const OverviewEntry& entry = m_entries[index];
        auto* heading = new QLabel(entry.heading);
        heading->setTextFormat(Qt::PlainText);
        heading->setFont(theme::font(headingPoints, QFont::Bold));

        QPushButton* pencil =
            createIconButton(QStringLiteral("icons/edit.svg"), QStringLiteral("Edit ") + entry.heading,
                             QColor::fromRgba(theme::brown), QStringLiteral("overviewEdit%1").arg(index));
        pencil->setIconSize(QSize(pencilIconSize, pencilIconSize));
        // The step is copied into the lambda when connecting, so a click never reads m_entries.
        connect(pencil, &QPushButton::clicked, this, [this, step = entry.step] { emit stepRequested(step); });

        auto* headingRow = new QHBoxLayout;
        headingRow->setSpacing(4);
        headingRow->addWidget(heading);
        headingRow->addWidget(pencil);
        headingRow->addStretch();

        auto* value = new LessonParagraph(QString(), QColor::fromRgba(theme::mutedText));
        value->setObjectName(QStringLiteral("overviewValue%1").arg(index));
        m_values.push_back(value);

        // The gap goes only between entries, so the first heading sits at the top of the column.
        if (index > 0)
            column->addSpacing(entryGap);
        column->addLayout(headingRow);
        column->addSpacing(valueGap);
        column->addWidget(threeQuarterWidth(value));
    }
    // Fills the values once now, so the overview is not blank before the form first calls
    // refresh().
    refresh();
}

void LessonOverview::refresh() {
    const QColor muted = QColor::fromRgba(theme::mutedText);
    const QColor red = QColor::fromRgba(theme::errorRed);
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const OverviewEntry& entry = m_entries[index];
        // The value function is called unchecked, so every entry must have one.
        const QString value = entry.value();
        // Spaces are text: such a field shows its trimmed, empty value, not the red note.
        if (entry.isChoice)
            m_values[index]->setParagraph(value, muted);
        else if (value.isEmpty())
            m_values[index]->setParagraph(entry.emptyText, red);
        else
            m_values[index]->setParagraph(value.trimmed(), muted);
    }
}

} // namespace quillmere
