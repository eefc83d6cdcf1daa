/*
 * Runs the lessons chooser: two drop-downs, filled by asynchronous loads from the store, and a
 * button that writes the choices to the state store. Curriculums and all units load at
 * construction. Picking a curriculum reloads the unit list with that curriculum's units only. "Get
 * Lessons List" always writes the `choosenCurriculum` and `choosenUnit` entries, blank for
 * anything not picked, and opens the lessons listing only when both are picked.
 */
#include "components/lessons/choose_unit_lessons_widget.h"

#include "components/common/action_button.h"
#include "components/common/screen_dialogs.h"
#include "components/lessons/chooser_drop_down.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/shell.h"
#include "main/theme.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int promptPoints = 30;
constexpr int promptGap = 30;
constexpr int rowGap = 10;
constexpr int buttonHeight = 50;

// An absent text becomes an empty one, so labels and entries never hold a missing value.
QString textOf(const std::optional<QString>& text) {
    return text.value_or(QString());
}

// The drop-down label, type, grade and name joined by " > ". For example, "National", "Grade 5"
// and "Science" give "National > Grade 5 > Science", and any missing part leaves an empty slot
// between the separators.
QString choiceText(const Curriculum& curriculum) {
    return QStringList{textOf(curriculum.type), textOf(curriculum.grade), textOf(curriculum.name)}.join(
        QStringLiteral(" > "));
}

QString choiceText(const Unit& unit) {
    // For example, type "Core" and number "3" give "Core > Unit 3".
    return textOf(unit.type) + QStringLiteral(" > Unit ") + textOf(unit.number);
}

// What "Get Lessons List" hands on for a curriculum not picked: every text empty, every list empty, no id.
Curriculum blankCurriculum() {
    Curriculum blank;
    blank.name = QString();
    blank.grade = QString();
    blank.type = QString();
    blank.methods = QString();
    blank.memorizations = QString();
    blank.lastUpdatedBy = QString();
    blank.lastUpdatedAt = QString();
    blank.color = QString();
    return blank;
}

// Keeps an absent text as JSON null, unlike textOf, so an unset id is written as null rather than
// "".
nlohmann::ordered_json jsonTextOrNull(const std::optional<QString>& text) {
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json();
}

// The `choosenUnit` entry: the unit's id, name and number; for a unit not picked, empty texts and no id.
nlohmann::ordered_json choosenUnitEntry(const std::optional<Unit>& unit) {
    if (!unit)
        return {{"id", nullptr}, {"name", ""}, {"number", ""}};
    return {{"id", jsonTextOrNull(unit->id)},
            {"name", textOf(unit->name).toStdString()},
            {"number", textOf(unit->number).toStdString()}};
}
} // namespace

// Each loader gets a success callback that fills its drop-down and a failure callback that shows
// the error in that drop-down.
ChooseUnitLessonsWidget::ChooseUnitLessonsWidget(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_curriculumDropDown(
          new ChooserDropDown(QStringLiteral("Choose a curriculum"), QStringLiteral("curriculumChoice")))
    , m_unitDropDown(new ChooserDropDown(QStringLiteral("Choose a unit"), QStringLiteral("unitChoice")))
    , m_curriculumsLoad(
          [this](std::vector<Curriculum> curriculums) { showCurriculums(std::move(curriculums)); },
          [this](const QString& error) { m_curriculumDropDown->showFailed(error); })
    , m_unitsLoad([this](std::vector<Unit> units) { showUnits(std::move(units)); },
                  [this](const QString& error) { m_unitDropDown->showFailed(error); }) {
    setObjectName(QStringLiteral("chooseUnitLessonsWidget"));

    auto* prompt = new QLabel(QStringLiteral("Please choose a curriculum and a unit to show lessons"));
    prompt->setObjectName(QStringLiteral("chooserPrompt"));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setFont(theme::font(promptPoints));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);

    // The drop-downs report a picked index and a reload request. A reload runs the same fetch as
    // the first load.
    connect(m_curriculumDropDown, &ChooserDropDown::picked, this, &ChooseUnitLessonsWidget::pickCurriculum);
    connect(m_curriculumDropDown, &ChooserDropDown::reloadRequested, this,
            &ChooseUnitLessonsWidget::fetchCurriculums);
    connect(m_unitDropDown, &ChooserDropDown::picked, this, &ChooseUnitLessonsWidget::pickUnit);
    connect(m_unitDropDown, &ChooserDropDown::reloadRequested, this, &ChooseUnitLessonsWidget::fetchUnits);

    QPushButton* getLessons = createActionButton(QStringLiteral("Get Lessons List"), QString(),
                                                 ButtonLook::Brown, QStringLiteral("getLessonsList"));
    getLessons->setMinimumHeight(buttonHeight);
    connect(getLessons, &QPushButton::clicked, this, &ChooseUnitLessonsWidget::getLessonsList);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_curriculumDropDown, 0, Qt::AlignTop);
    row->addSpacing(rowGap);
    row->addWidget(m_unitDropDown, 0, Qt::AlignTop);
    row->addSpacing(rowGap);
    row->addWidget(getLessons, 0, Qt::AlignTop);
    row->addStretch();

    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(prompt);
    column->addSpacing(promptGap);
    column->addLayout(row);
    column->addStretch();

    // No curriculum is chosen yet, so this fetchUnits loads every unit.
    fetchCurriculums();
    fetchUnits();
}

void ChooseUnitLessonsWidget::fetchCurriculums() {
    m_curriculumDropDown->showLoading();
    m_curriculumsLoad.start(getAllCurriculums(m_shell.app().store));
}

// With a chosen curriculum it loads only that curriculum's units, by its id, or by an empty id
// when it has none. Without one it loads every unit.
void ChooseUnitLessonsWidget::fetchUnits() {
    m_unitDropDown->showLoading();
    FirestoreClient& store = m_shell.app().store;
    if (m_choosenCurriculum)
        m_unitsLoad.start(getAllUnitsOfCurriculum(store, textOf(m_choosenCurriculum->id)));
    else
        m_unitsLoad.start(getAllUnits(store));
}

// A new list clears the chosen curriculum, since old indexes no longer match, but the unit list
// already shown is kept.
void ChooseUnitLessonsWidget::showCurriculums(std::vector<Curriculum> curriculums) {
    m_curriculums = std::move(curriculums);
    m_choosenCurriculum.reset();
    QStringList labels;
    for (const Curriculum& curriculum : m_curriculums)
        labels.append(choiceText(curriculum));
    m_curriculumDropDown->showChoices(labels);
}

// A new unit list clears the chosen unit, so a pick from the old list never survives a reload.
void ChooseUnitLessonsWidget::showUnits(std::vector<Unit> units) {
    m_units = std::move(units);
    m_choosenUnit.reset();
    QStringList labels;
    for (const Unit& unit : m_units)
        labels.append(choiceText(unit));
    m_unitDropDown->showChoices(labels);
}

// Out-of-range indexes, such as a negative one, are ignored and change nothing.
void ChooseUnitLessonsWidget::pickCurriculum(int index) {
    if (index < 0 || std::size_t(index) >= m_curriculums.size())
        return;
    m_choosenCurriculum = m_curriculums[std::size_t(index)];
    // A unit picked before belongs to any curriculum: the pick starts again among this one's units.
    m_choosenUnit.reset();
    fetchUnits();
}

// Out-of-range indexes are ignored, the same as for curriculums.
void ChooseUnitLessonsWidget::pickUnit(int index) {
    if (index < 0 || std::size_t(index) >= m_units.size())
        return;
    m_choosenUnit = m_units[std::size_t(index)];
}

// Both entries are written before the check, so pressing with nothing picked still overwrites them
// with blanks. The writes are detached, so the listing can open before they finish.
void ChooseUnitLessonsWidget::getLessonsList() {
    const Curriculum curriculum = m_choosenCurriculum.value_or(blankCurriculum());
    startDetached(Singleton::setSingleton(StateKey::choosenCurriculum, curriculum.curriculumToJson()),
                  logState(), QStringLiteral("Writing the chosen curriculum"));
    startDetached(Singleton::setSingleton(StateKey::choosenUnit, choosenUnitEntry(m_choosenUnit)), logState(),
                  QStringLiteral("Writing the chosen unit"));
    if (!m_choosenCurriculum || !m_choosenUnit)
        return;
    // Opens the listing after a delay through replaceAfterDelay, and only once both a curriculum
    // and a unit are picked.
    startDetached(replaceAfterDelay(m_shell, *this, ScreenId::LessonsListing), logUi(),
                  QStringLiteral("Opening the lessons of a unit"));
}

} // namespace quillmere
