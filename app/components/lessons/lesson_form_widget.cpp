/*
 * Builds the five-step lesson editor: basic information, servant preparation, lesson preparation,
 * home activity and an overview, stacked in one scrolling column with only the current step
 * visible. The constructor reads the `lesson` state entry to decide between add and edit mode,
 * empties that entry, builds every field from the block tables below and prefills them when
 * editing. Step headers, overview entries and the Next and Back buttons all go through
 * setCurrentStep, which bounds the step and redraws the page and the main button. On the overview
 * step the main button checks the title, then saves through addLesson or updateLesson, leaves
 * focus mode and pushes the lessons listing.
 */
#include "components/lessons/lesson_form_widget.h"

#include "components/common/action_button.h"
#include "components/common/asset_images.h"
#include "components/common/busy_scope.h"
#include "components/common/choice_field.h"
#include "components/common/form_field.h"
#include "components/common/screen_dialogs.h"
#include "components/documents/record_documents_section.h"
#include "components/lessons/lesson_entries.h"
#include "components/lessons/lesson_overview.h"
#include "components/lessons/lesson_paragraph.h"
#include "components/lessons/lesson_step_header.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "helpers/update_stamp_date.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/theme.h"
#include "models/document_model.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

namespace quillmere {

namespace {
constexpr int blockGap = 20;
constexpr int guidanceGap = 10;
constexpr int largeHeading = 16;
constexpr int smallHeading = 15;
constexpr int fieldPoints = 13;
constexpr int buttonGap = 10;
constexpr int sideMargin = 20;
constexpr int iconSize = 20;

// Shown in the message bar when the save throws.
const QString notSavedMessage = QStringLiteral("The lesson was not saved");

// One text field of steps 1 to 3 with its heading and guidance.
struct TextBlock {
    // Becomes the field's object name, which matches the Lesson member the field fills.
    const char* objectName;
    const char* heading;
    const char* guidance;
    const char* hint;
    // Sets the field's height through heightOfLines; for example 6 gives room for six lines of
    // text.
    int minimumLines;
    // Point size of the block's heading: largeHeading (16) or smallHeading (15).
    int headingPoints;
};

// The order must match m_servantPreparation and the orders used by prefill and lessonFromForm:
// verse references, church fathers, reflection, prayer.
const std::array<TextBlock, 4> servantPreparationBlocks{{
    {"verseReferences", "Verses & References",
     "Bible verses and references to help the servant gain the required knowledge to back his lesson "
     "understanding from a biblical point of view.",
     "Enter verses & references content", 6, largeHeading},
    {"churchFathers", "Church Fathers",
     "Church Fathers texts to help the servant gain the required knowledge to back his lesson understanding "
     "from a historical and patriotical point of view.",
     "Enter church fathers content", 6, largeHeading},
    {"reflection", "Reflection",
     "Some reflections to help the servant gain a deep understanding of the lesson.",
     "Enter reflection content", 6, largeHeading},
    {"prayer", "Prayer", "Suggested lesson prayer for the servant.", "Enter prayer content", 6, largeHeading},
}};

// Same ordering rule as above for the eight m_lessonPreparation fields, from objectives through
// verse to remember.
const std::array<TextBlock, 8> lessonPreparationBlocks{{
    {"objectives", "Lesson Objectives",
     "The objectives and outcomes of this lesson divided into 5 categories as follows:\nBible (Bib.), Dogma "
     "(Dgm.), Hagiography (Hag.), Liturgical (Lit.), Moral (Mor.), and Spiritual (Spr.)",
     "Enter lesson objectives", 8, largeHeading},
    {"song", "Lesson Song", "Lesson hymn to sing with the class", "Enter lesson song", 4, smallHeading},
    {"introduction", "Lesson Introduction", "Lesson context to get the class into the model to listen",
     "Enter lesson introduction", 6, smallHeading},
    {"vocabulary", "Lesson Vocabulary", "Words used accross the lesson and what they mean",
     "Enter lesson vocabulary", 4, smallHeading},
    {"planAndMaterials", "Plan and Materials", "Lesson Plan and Materials to use in delivering this lesson",
     "Enter lesson plan and materials", 4, smallHeading},
    {"lessonBody", "Lesson Body", "Lesson body that contain main focus points in details",
     "Enter lesson body", 6, smallHeading},
    {"conclusion", "Lesson Conclusion", "Lesson summary that contain key points to remember from this lesson",
     "Enter lesson conclusion", 3, smallHeading},
    {"verseToRemember", "Lesson Verse to Remember", "Bible verse for the class to remember",
     "Enter lesson verse body", 1, smallHeading},
}};

// The single text block of step 3.
const TextBlock homeActivityBlock{"homeActivities",
                                  "Lesson Home Activity",
                                  "Lesson activities for the class to-do at Home",
                                  "Enter lesson home activity",
                                  8,
                                  smallHeading};

// One title per step, indexed by step number, used by the header row.
const std::array<const char*, LessonFormWidget::stepCount> stepTitles{
    "Basic Information", "Servant Preparation", "Lesson Preparation", "Home Activity", "Lesson Overview"};

// Entry 0 is a prompt, not a lesson type.
QStringList typeChoices() {
    return {QStringLiteral("Please select type"), QStringLiteral("Normal Lesson"),
            QStringLiteral("Seasonal Lesson"), QStringLiteral("Review Lesson")};
}

// 61 entries: the prompt at index 0, then "1" to "60".
QStringList numberChoices() {
    QStringList choices{QStringLiteral("Please select number")};
    for (int number = 1; number <= 60; ++number)
        choices.append(QString::number(number));
    return choices;
}

// Plain text, so heading text is never read as rich text.
QLabel* createHeading(const QString& text, int points) {
    auto* heading = new QLabel(text);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme::font(points, QFont::Bold));
    heading->setWordWrap(true);
    return heading;
}

// The height of a wrapping field showing `lines` lines of its text, its frame and padding included.
int heightOfLines(int lines) {
    // 22 pixels: a 1-pixel frame and 10 pixels of padding, top and bottom. With a line spacing of
    // 20, six lines give 6 × 20 + 22 = 142.
    constexpr int framePadding = 2 * (1 + 10);
    return lines * QFontMetrics(theme::font(fieldPoints)).lineSpacing() + framePadding;
}

FormField* createTextField(const TextBlock& block) {
    auto* field = new FormField(QString::fromUtf8(block.hint), FormField::Lines::Wrapping,
                                heightOfLines(block.minimumLines));
    field->setObjectName(QString::fromUtf8(block.objectName));
    return field;
}

// Heading, guidance and field, one block of a step.
void addTextBlock(QVBoxLayout& column, const TextBlock& block, FormField* field) {
    // No gap above the first block, so each step starts flush at the top.
    if (column.count() > 0)
        column.addSpacing(blockGap);
    column.addWidget(createHeading(QString::fromUtf8(block.heading), block.headingPoints));
    column.addSpacing(guidanceGap);
    column.addWidget(threeQuarterWidth(
        new LessonParagraph(QString::fromUtf8(block.guidance), QColor::fromRgba(theme::mutedText))));
    column.addSpacing(guidanceGap);
    column.addWidget(field);
}

QWidget* createStepPage(int step) {
    auto* page = new QWidget;
    // Names the pages "lessonStep0" to "lessonStep4".
    page->setObjectName(QStringLiteral("lessonStep%1").arg(step));
    return page;
}

QVBoxLayout* createStepColumn(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// Always holds a value; a blank field gives an empty string.
std::optional<QString> trimmed(const FormField* field) {
    return field->text().trimmed();
}
} // namespace

LessonFormWidget::LessonFormWidget(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_unitId(entryText(StateKey::choosenUnit, "id").value_or(QString()))
    , m_busy(new BusyLock(this))
    , m_type(new ChoiceField(typeChoices(), QStringLiteral("Lesson Type")))
    , m_number(new ChoiceField(numberChoices(), QStringLiteral("Lesson Number")))
    , m_title(new FormField(QStringLiteral("Enter lesson title"))) {
    setObjectName(QStringLiteral("lessonForm"));
    // Must run before the step pages are built, because createHomeActivityStep reads m_editing and
    // m_existingLessonId.
    const std::optional<Lesson> lesson = _checkIfInEditingMode();

    m_type->setObjectName(QStringLiteral("lessonType"));
    m_number->setObjectName(QStringLiteral("lessonNumber"));
    m_title->setObjectName(QStringLiteral("lessonTitle"));
    m_title->setValidator(requiredFieldError);
    // Fields are created before the step builders, which place them in their pages.
    for (std::size_t index = 0; index < m_servantPreparation.size(); ++index)
        m_servantPreparation[index] = createTextField(servantPreparationBlocks[index]);
    for (std::size_t index = 0; index < m_lessonPreparation.size(); ++index)
        m_lessonPreparation[index] = createTextField(lessonPreparationBlocks[index]);
    m_homeActivity = createTextField(homeActivityBlock);

    // The order of m_steps is the step index; the overview page starts empty because
    // overviewEntries needs the fields built first.
    m_steps = {createBasicInformationStep(), createServantPreparationStep(), createLessonPreparationStep(),
               createHomeActivityStep(), createStepPage(overviewStep)};
    // The entries hold pointers to the fields and read them whenever the overview refreshes.
    m_overview = new LessonOverview(overviewEntries());
    connect(m_overview, &LessonOverview::stepRequested, this, &LessonFormWidget::setCurrentStep);
    createStepColumn(m_steps[overviewStep])->addWidget(m_overview);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("lessonFormContent"));
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(sideMargin, sideMargin, sideMargin, sideMargin);
    contentColumn->setSpacing(0);
    // Every page is added once; showCurrentStep hides all but the current one.
    for (QWidget* step : m_steps)
        contentColumn->addWidget(step);
    contentColumn->addSpacing(blockGap);
    contentColumn->addWidget(createControls());
    // The stretch keeps short steps at the top of the scroll area.
    contentColumn->addStretch();

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("lessonFormScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal scroll bar and a resizable widget, the content follows the viewport's
    // width and only scrolls vertically.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The step headers sit outside the scroll area, so they stay visible while a step scrolls.
    column->addWidget(createHeaderRow());
    column->addWidget(m_scroll, 1);

    // Prefill comes after the fields exist; in add mode they stay empty.
    if (lesson)
        prefill(*lesson);
    showCurrentStep();
    // Does nothing in add mode, where no documents section exists.
    fetchLessonDocuments();
}

std::optional<Lesson> LessonFormWidget::_checkIfInEditingMode() {
    std::optional<Lesson> lesson;
    try {
        const auto entry = Singleton::getSingleton(StateKey::lesson);
        // An empty entry means add mode; a filled one is a lesson chosen for editing.
        if (!entry.empty()) {
            m_editing = true;
            lesson = Lesson::fromMap(entry);
            // A lesson without an id is edited under an empty id.
            m_existingLessonId = lesson->id.value_or(QString());
        }
    } catch (const std::exception& error) {
        // A read or parse failure is logged and the form opens without prefilled values.
        qCWarning(logState) << "Lesson to edit unreadable:" << error.what();
    }
    // The next opening starts in add mode unless a card's "Edit" fills the entry again.
    startDetached(Singleton::setSingleton(StateKey::lesson, nlohmann::ordered_json::object()), logState(),
                  QStringLiteral("Emptying the lesson entry"));
    // The lesson is passed back by value, since the entry is being emptied while the constructor
    // continues.
    return lesson;
}

void LessonFormWidget::prefill(const Lesson& lesson) {
    // Unset text fields become empty text, so prefill also clears anything the fields held.
    const auto text = [](const std::optional<QString>& value) {
        return value.value_or(QString());
    };
    m_title->setText(text(lesson.title));
    // Type and number are selected only when the lesson has them; otherwise the choice fields keep
    // their initial selection.
    if (lesson.type)
        m_type->select(*lesson.type);
    if (lesson.number)
        m_number->select(*lesson.number);
    const ServantPreparation& servant = lesson.servantPreparation;
    // Same order as servantPreparationBlocks, so index i fills the field built from block i.
    const std::array<std::optional<QString>, 4> servantTexts{servant.verseReferences, servant.churchFathers,
                                                             servant.reflection, servant.prayer};
    for (std::size_t index = 0; index < servantTexts.size(); ++index)
        m_servantPreparation[index]->setText(text(servantTexts[index]));
    const LessonPreparation& preparation = lesson.lessonPreparation;
    // Same order as lessonPreparationBlocks.
    const std::array<std::optional<QString>, 8> preparationTexts{
        preparation.objectives,       preparation.song,
        preparation.introduction,     preparation.vocabulary,
        preparation.planAndMaterials, preparation.lessonBody,
        preparation.conclusion,       preparation.verseToRemember};
    for (std::size_t index = 0; index < preparationTexts.size(); ++index)
        m_lessonPreparation[index]->setText(text(preparationTexts[index]));
    m_homeActivity->setText(text(lesson.homeActivities));
}

void LessonFormWidget::fetchLessonDocuments() {
    // The section exists only in edit mode, so the pointer is null when adding.
    if (m_downloadables)
        m_downloadables->fetchDocuments();
}

QWidget* LessonFormWidget::createHeaderRow() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("lessonStepHeaders"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    layout->setSpacing(2);
    // Headers alternate with separator lines: five headers and four lines between them.
    for (int step = 0; step < stepCount; ++step) {
        if (step > 0) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setFixedHeight(1);
            line->setMinimumWidth(4);
            line->setStyleSheet(QStringLiteral("background: #bdbdbd; border: none;"));
            // Stretch 1 lets the lines take the row's spare width while the headers keep their
            // size.
            layout->addWidget(line, 1);
        }
        auto* header = new LessonStepHeader(step, QString::fromUtf8(stepTitles[std::size_t(step)]));
        // The step is captured by value, so each header jumps to its own step.
        connect(header, &LessonStepHeader::clicked, this, [this, step] { setCurrentStep(step); });
        m_headers[std::size_t(step)] = header;
        layout->addWidget(header);
    }
    return row;
}

QWidget* LessonFormWidget::createBasicInformationStep() {
    QWidget* page = createStepPage(0);
    // Row 0 holds the three headings and row 1 the controls beneath them.
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(blockGap);
    grid->setVerticalSpacing(guidanceGap);
    const std::array<const char*, 3> headings{"Lesson Type", "Lesson Number", "Lesson Title"};
    const std::array<QWidget*, 3> controls{m_type, m_number, m_title};
    // Stretch 2 : 2 : 4 gives the title half the row and type and number a quarter each.
    const std::array<int, 3> shares{2, 2, 4};
    for (int column = 0; column < 3; ++column) {
        grid->addWidget(createHeading(QString::fromUtf8(headings[std::size_t(column)]), largeHeading), 0,
                        column);
        grid->addWidget(controls[std::size_t(column)], 1, column, Qt::AlignTop);
        grid->setColumnStretch(column, shares[std::size_t(column)]);
    }
    return page;
}

QWidget* LessonFormWidget::createServantPreparationStep() {
    QWidget* page = createStepPage(1);
    QVBoxLayout* column = createStepColumn(page);
    for (std::size_t index = 0; index < m_servantPreparation.size(); ++index)
        addTextBlock(*column, servantPreparationBlocks[index], m_servantPreparation[index]);
    return page;
}

QWidget* LessonFormWidget::createLessonPreparationStep() {
    QWidget* page = createStepPage(2);
    QVBoxLayout* column = createStepColumn(page);
    for (std::size_t index = 0; index < m_lessonPreparation.size(); ++index)
        addTextBlock(*column, lessonPreparationBlocks[index], m_lessonPreparation[index]);
    return page;
}

QWidget* LessonFormWidget::createHomeActivityStep() {
    QWidget* page = createStepPage(3);
    QVBoxLayout* column = createStepColumn(page);
    addTextBlock(*column, homeActivityBlock, m_homeActivity);
    // Documents attach to a saved lesson's id, so the section is built only when editing an
    // existing lesson.
    if (m_editing) {
        m_downloadables = new RecordDocumentsSection(
            m_shell, RefType::lesson, m_existingLessonId, QStringLiteral("Lesson Downloadables"),
            QStringLiteral("Documents and Files that will appear on lesson"));
        m_downloadables->setObjectName(QStringLiteral("lessonDownloadables"));
        column->addSpacing(blockGap);
        column->addWidget(m_downloadables);
    }
    return page;
}

QWidget* LessonFormWidget::createControls() {
    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("lessonFormControls"));
    m_mainButton = createActionButton(QStringLiteral("Next Section"), QString(), ButtonLook::Brown,
                                      QStringLiteral("lessonMainButton"));
    QPushButton* back = createActionButton(QStringLiteral("Back"), QString(), ButtonLook::White,
                                           QStringLiteral("lessonBackButton"));
    // The Back button gets its own 14-point demi-bold font.
    back->setFont(theme::font(14, QFont::DemiBold));
    connect(m_mainButton, &QPushButton::clicked, this, &LessonFormWidget::pressMainButton);
    connect(back, &QPushButton::clicked, this, &LessonFormWidget::goBack);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(buttonGap);
    row->addWidget(m_mainButton);
    row->addWidget(back);
    row->addStretch();
    return controls;
}

// Builds 16 entries: type, number and title, four servant preparation entries, eight lesson
// preparation entries and home activity. Each text entry carries the step that an overview click
// jumps to.
std::vector<OverviewEntry> LessonFormWidget::overviewEntries() const {
    std::vector<OverviewEntry> entries;
    const auto choice = [](const QString& heading, const ChoiceField* field) {
        // The getters run at refresh time, so the overview always shows the fields' current
        // values.
        return OverviewEntry{heading, [field] { return field->selected(); }, true, QString(), 0};
    };
    const auto text = [](const QString& heading, const FormField* field, int step) {
        return OverviewEntry{heading, [field] { return field->text(); }, false,
                             QStringLiteral("Field has no value"), step};
    };
    entries.push_back(choice(QStringLiteral("Basic Information: Lesson Type"), m_type));
    entries.push_back(choice(QStringLiteral("Basic Information: Lesson Number"), m_number));
    entries.push_back(text(QStringLiteral("Basic Information: Lesson Title"), m_title, 0));
    for (std::size_t index = 0; index < m_servantPreparation.size(); ++index)
        entries.push_back(text(QStringLiteral("Servant Preparation: ") +
                                   QString::fromUtf8(servantPreparationBlocks[index].heading),
                               m_servantPreparation[index], 1));
    for (std::size_t index = 0; index < m_lessonPreparation.size(); ++index)
        entries.push_back(text(QStringLiteral("Lesson Preparation: ") +
                                   QString::fromUtf8(lessonPreparationBlocks[index].heading),
                               m_lessonPreparation[index], 2));
    // The last entry pushed so far is "Lesson Verse to Remember", so only that entry gets a
    // different empty message.
    entries.back().emptyText = QStringLiteral("Verse: Field has no value");
    entries.push_back(text(QStringLiteral("Home Activity"), m_homeActivity, 3));
    return entries;
}

void LessonFormWidget::setCurrentStep(int step) {
    // Out-of-range steps are ignored, leaving the form where it is.
    if (step < 0 || step >= stepCount)
        return;
    m_currentStep = step;
    showCurrentStep();
}

void LessonFormWidget::showCurrentStep() {
    for (int step = 0; step < stepCount; ++step) {
        m_steps[std::size_t(step)]->setVisible(step == m_currentStep);
        // Each header receives the current step so it can style itself as before, at or after it.
        m_headers[std::size_t(step)]->showForCurrentStep(m_currentStep);
    }
    if (m_currentStep == overviewStep) {
        // The overview re-reads every field each time it is shown.
        m_overview->refresh();
        // The overview's button names the action of the mode: add or update, with a matching white
        // icon.
        const bool adding = !m_editing;
        m_mainButton->setText(adding ? QStringLiteral("Add Lesson") : QStringLiteral("Update Lesson"));
        const QString icon =
            adding ? QStringLiteral("icons/plus.svg") : QStringLiteral("icons/edit_note.svg");
        m_mainButton->setIcon(
            QIcon(svgPixmap(icon, QSize(iconSize, iconSize), QColor::fromRgba(theme::white))));
        m_mainButton->setIconSize(QSize(iconSize, iconSize));
    } else {
        // Steps before the overview use a plain text "Next Section" button with no icon.
        m_mainButton->setText(QStringLiteral("Next Section"));
        m_mainButton->setIcon(QIcon());
    }
    // Every step change scrolls back to the top of the new page.
    m_scroll->verticalScrollBar()->setValue(0);
}

void LessonFormWidget::pressMainButton() {
    // Before the overview the button only advances, for example from step 2 to step 3.
    if (m_currentStep < overviewStep) {
        setCurrentStep(m_currentStep + 1);
        return;
    }
    // Only the title has a rule; its message shows on the first step.
    if (!m_title->validate()) {
        // Step 0 holds the title, so its message becomes visible.
        setCurrentStep(0);
        return;
    }
    // Runs detached; _submit's busy lock drops overlapping presses.
    startDetached(_submit(), logUi(), QStringLiteral("Saving a lesson"));
}

void LessonFormWidget::goBack() {
    // On step 0 Back does nothing.
    if (m_currentStep > 0)
        setCurrentStep(m_currentStep - 1);
}

// Builds the lesson from the form, with every text trimmed and the unit id taken from
// construction.
Lesson LessonFormWidget::lessonFromForm() const {
    Lesson lesson;
    lesson.title = trimmed(m_title);
    lesson.type = m_type->selected();
    lesson.number = m_number->selected();
    lesson.unitId = m_unitId;
    lesson.servantPreparation =
        ServantPreparation{trimmed(m_servantPreparation[0]), trimmed(m_servantPreparation[1]),
                           trimmed(m_servantPreparation[2]), trimmed(m_servantPreparation[3])};
    lesson.lessonPreparation = LessonPreparation{
        trimmed(m_lessonPreparation[0]), trimmed(m_lessonPreparation[1]), trimmed(m_lessonPreparation[2]),
        trimmed(m_lessonPreparation[3]), trimmed(m_lessonPreparation[4]), trimmed(m_lessonPreparation[5]),
        trimmed(m_lessonPreparation[6]), trimmed(m_lessonPreparation[7])};
    lesson.homeActivities = trimmed(m_homeActivity);
    // The last editor is the `user` entry's id, or none when that entry has no id.
    lesson.lastUpdatedBy = entryText(StateKey::user, "id");
    lesson.lastUpdatedAt = updateStampDate(QDate::currentDate());
    return lesson;
}

QCoro::Task<void> LessonFormWidget::_submit() {
    // A second press while the save runs is ignored, so one press makes one lesson.
    auto busy = m_busy->tryAcquire();
    if (!busy)
        co_return;
    // The widget may be destroyed during the awaits; the guard is checked before touching it
    // again.
    const QPointer<LessonFormWidget> alive(this);
    // The shell is held through a local reference so the message bar can be reached without going
    // through this.
    Shell& shell = m_shell;
    FirestoreClient& store = shell.app().store;
    // The lesson is built before any await, so the saved values are the ones present when the
    // button was pressed.
    const Lesson lesson = lessonFromForm();
    bool saved = true;
    try {
        // Edit mode updates the existing lesson id; add mode creates a new lesson.
        if (m_editing)
            co_await updateLesson(store, m_existingLessonId, lesson);
        else
            co_await addLesson(store, lesson);
    } catch (const std::exception& error) {
        // Any exception from the store marks the save as failed.
        qCWarning(logStore).noquote() << "Saving the lesson failed:" << error.what();
        saved = false;
    }
    if (!saved) {
        // The editor stays as it is, in focus mode, so the provider can try again or leave.
        if (alive)
            shell.messageBar().showError(notSavedMessage);
        co_return;
    }
    // Focus mode is left only after a successful save, before the listing is shown.
    co_await setFocusMode(false);
    if (alive)
        _lessonFormGoBackAction();
}

void LessonFormWidget::_lessonFormGoBackAction() {
    // Pushes the lessons listing screen onto the shell.
    m_shell.push(ScreenId::LessonsListing);
}

} // namespace quillmere
