/*
 * Builds the form that adds or edits one curriculum. The mode is set when the form is built: the
 * shared `curriculum` state entry is read, a readable record prefills the fields and switches on
 * edit mode, and the entry is then emptied. buildLayout depends on that mode. Edit mode adds a
 * documents section and labels the submit button "Update Curriculum" instead of "Add Curriculum".
 * The colour dialog only changes m_pendingColour and the shown circle. Submitting runs under a
 * busy lock: validate, curriculumFromForm, addCurriculum or updateCurriculum, then
 * setFocusMode(false) and a push to the curricula screen.
 */
#include "components/curriculums/curriculum_form.h"

#include "components/common/action_button.h"
#include "components/common/busy_scope.h"
#include "components/common/choice_field.h"
#include "components/common/form_field.h"
#include "components/common/instruction_paragraph.h"
#include "components/common/screen_dialogs.h"
#include "components/curriculums/color_choice_button.h"
#include "components/curriculums/curriculum_color_dialog.h"
#include "components/curriculums/curriculum_palette.h"
#include "components/documents/record_documents_section.h"
#include "helpers/color_text.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "helpers/update_stamp_date.h"
#include "main/dialog_owner.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/theme.h"
#include "models/curriculum_model.h"
#include "models/document_model.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace quillmere {

namespace {
constexpr int formInset = 30;
constexpr int blockGap = 20;
constexpr int headingGap = 10;
constexpr int categoryIndent = 30;
constexpr int fieldPoints = 16;
constexpr int categoryPoints = 15;
constexpr int choiceGap = 20;
constexpr int colourGap = 10;
// The actions row adds submitInset - formInset = 40 px of right margin on top of the 30 px form
// inset, so the button's right edge sits 70 px from the form's edge.
constexpr int submitInset = 70;
constexpr int formEnd = 40;
constexpr int hintPoints = 13;
constexpr int minimumLines = 4;
// Shown in the message bar whenever addCurriculum or updateCurriculum throws.
const QString notSavedMessage = QStringLiteral("The curriculum was not saved");
const QString gradePrompt = QStringLiteral("Please select a grade");
const QString sundaySchoolType = QStringLiteral("Sunday School Curriculum");

// The prompt is the first choice, and prefill selects it when a stored record has no grade.
const QStringList gradeChoices{gradePrompt,
                               QStringLiteral("Pre-k"),
                               QStringLiteral("Kindergarten"),
                               QStringLiteral("1st Grade"),
                               QStringLiteral("2nd Grade"),
                               QStringLiteral("3rd Grade"),
                               QStringLiteral("4th Grade"),
                               QStringLiteral("5th Grade"),
                               QStringLiteral("6th Grade"),
                               QStringLiteral("7th Grade"),
                               QStringLiteral("8th Grade"),
                               QStringLiteral("9th Grade"),
                               QStringLiteral("10th Grade")};

struct Category {
    const char* heading;
    const char* guidance;
    const char* hint;
};

// The array length is tied to objectiveCount, so the loops indexing it with 0 to objectiveCount -
// 1 stay in range, and listing more entries than that fails to compile.
constexpr std::array<Category, CurriculumForm::objectiveCount> objectiveCategories{{
    {"1.Bible", "Curriculum bible objectives and outcomes", "Enter curriculum bible objectives"},
    {"2.Dogma/Faith", "Curriculum dogma objectives and outcomes", "Enter curriculum dogma objectives"},
    {"3.Hagiography", "Curriculum hagiography objectives and outcomes",
     "Enter curriculum hagiography objectives"},
    {"4.Liturgical", "Curriculum liturgical objectives and outcomes",
     "Enter curriculum liturgical objectives"},
    {"5.Moral", "Curriculum moral objectives and outcomes", "Enter curriculum moral objectives"},
    {"6.Spiritual", "Curriculum spiritual objectives and outcomes", "Enter curriculum spiritual objectives"},
}};

constexpr std::array<Category, CurriculumForm::characteristicCount> characteristicCategories{{
    {"1.Physical Development", "Curriculum physical development characteristics",
     "Enter physical development characteristics"},
    {"2.Social and Emotional Development", "Curriculum social and emotional development characteristics",
     "Enter social and emotional development characteristics"},
    {"3.Intellectual Development", "Curriculum intellectual development characteristics",
     "Enter intellectual development characteristics"},
}};

// Plain text format keeps headings from being read as rich text, and word wrap lets long category
// names break across lines.
QLabel* createHeading(const QString& text, int points) {
    auto* heading = new QLabel(text);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setFont(theme::font(points, QFont::Bold));
    return heading;
}

// A multi-line field at least four lines high that grows with its text.
FormField* createParagraphField(const QString& hint, const QString& objectName) {
    const int lineSpacing = QFontMetrics(theme::font(hintPoints)).lineSpacing();
    auto* field = new FormField(hint, FormField::Lines::Wrapping, minimumLines * lineSpacing + 2 * 11);
    field->setObjectName(objectName);
    return field;
}

// Returns nullopt when the state store throws, when the user entry has no "id", or when "id" is
// not a string; the last two cases are not logged.
std::optional<QString> signedInUserId() {
    try {
        const auto user = Singleton::getSingleton(StateKey::user);
        const auto id = user.find("id");
        if (id != user.end() && id->is_string())
            return QString::fromStdString(id->get<std::string>());
    } catch (const StateStoreError& error) {
        qCWarning(logState) << "No signed-in user for the update stamp:" << error.what();
    }
    return std::nullopt;
}
} // namespace

// The pending colour and the colour button both start at the palette's first entry, and prefill
// may replace them in edit mode.
CurriculumForm::CurriculumForm(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_pendingColour(curriculumPalette.front())
    , m_title(new FormField(QStringLiteral("Enter curriculum title")))
    , m_methods(createParagraphField(QStringLiteral("Enter methods of teaching and ideas"),
                                     QStringLiteral("curriculumMethods")))
    , m_memorizations(createParagraphField(QStringLiteral("Enter memorization points"),
                                           QStringLiteral("curriculumMemorizations")))
    , m_type(new ChoiceField({sundaySchoolType}, QStringLiteral("Curriculum Type")))
    , m_grade(new ChoiceField(gradeChoices, QStringLiteral("Curriculum Grade")))
    , m_colorButton(new ColorChoiceButton(curriculumPalette.front()))
    , m_busy(new BusyLock(this)) {
    setObjectName(QStringLiteral("curriculumForm"));
    m_title->setObjectName(QStringLiteral("curriculumTitle"));
    m_type->setObjectName(QStringLiteral("curriculumType"));
    m_grade->setObjectName(QStringLiteral("curriculumGrade"));
    m_colorButton->setObjectName(QStringLiteral("chooseCurriculumColor"));
    for (std::size_t index = 0; index < objectiveCount; ++index)
        m_objectives[index] = createParagraphField(QString::fromUtf8(objectiveCategories[index].hint),
                                                   QStringLiteral("curriculumObjective%1").arg(index));
    for (std::size_t index = 0; index < characteristicCount; ++index)
        m_characteristics[index] =
            createParagraphField(QString::fromUtf8(characteristicCategories[index].hint),
                                 QStringLiteral("curriculumCharacteristic%1").arg(index));
    m_title->setValidator(requiredFieldError);
    for (FormField* objective : m_objectives)
        objective->setValidator(requiredFieldError);
    m_memorizations->setValidator(requiredFieldError);

    // The mode must be known before buildLayout, because buildLayout reads m_editing to create
    // m_documents and choose the submit button.
    _checkIfInEditingMode();
    buildLayout();
    // m_documents is created only in edit mode, so an add-mode form loads no documents.
    if (m_documents)
        m_documents->fetchDocuments();

    // These connections are made after buildLayout because m_submit is still null until
    // buildLayout creates it.
    connect(m_colorButton, &QAbstractButton::clicked, this, [this] {
        startDetached(showColorDialog(), logUi(), QStringLiteral("Choosing a curriculum colour"));
    });
    connect(m_submit, &QPushButton::clicked, this,
            [this] { startDetached(_submit(), logUi(), QStringLiteral("Saving a curriculum")); });
    // The submit button shows a busy cursor for as long as the lock is held by _submit.
    connect(m_busy, &BusyLock::busyChanged, m_submit, [submit = m_submit](bool busy) {
        submit->setCursor(busy ? Qt::BusyCursor : Qt::PointingHandCursor);
    });
}

void CurriculumForm::_checkIfInEditingMode() {
    // The entry starts as an empty object, so if the store read throws, the empty check below
    // keeps the form in add mode.
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    try {
        entry = Singleton::getSingleton(StateKey::curriculum);
    } catch (const StateStoreError& error) {
        qCWarning(logState) << "Curriculum entry unreadable, opening in add mode:" << error.what();
    }
    if (!entry.empty()) {
        try {
            // fromMap runs before prefill, so a malformed entry throws before any field is filled,
            // and m_editing stays false unless both calls return.
            prefill(Curriculum::fromMap(entry));
            m_editing = true;
        } catch (const std::exception& error) {
            qCWarning(logState) << "Curriculum entry malformed, opening in add mode:" << error.what();
        }
    }
    // The next opening starts in add mode unless the list fills the entry again.
    startDetached(Singleton::setSingleton(StateKey::curriculum, nlohmann::ordered_json::object()), logState(),
                  QStringLiteral("Emptying the curriculum entry"));
}

void CurriculumForm::prefill(const Curriculum& curriculum) {
    _existingCurriculumId = curriculum.id;
    m_title->setText(curriculum.name.value_or(QString()));
    // Missing grade and type fall back to the prompt and to the Sunday School type, the only type
    // choice.
    m_grade->select(curriculum.grade.value_or(gradePrompt));
    m_type->select(curriculum.type.value_or(sundaySchoolType));
    m_methods->setText(curriculum.methods.value_or(QString()));
    // A record written elsewhere may hold fewer texts: the missing fields stay empty.
    for (std::size_t index = 0; index < objectiveCount; ++index)
        m_objectives[index]->setText(curriculum.objectives.value(qsizetype(index)));
    for (std::size_t index = 0; index < characteristicCount; ++index)
        m_characteristics[index]->setText(curriculum.characteristics.value(qsizetype(index)));
    m_memorizations->setText(curriculum.memorizations.value_or(QString()));
    try {
        // toColor throws invalid_argument on unreadable text before the assignment happens, so the
        // pending colour and the button keep the palette's first entry.
        m_pendingColour = toColor(curriculum.color);
        m_colorButton->setShownColour(m_pendingColour);
    } catch (const std::invalid_argument& error) {
        qCWarning(logState) << "Curriculum colour unreadable, showing the brown:" << error.what();
    }
}

void CurriculumForm::buildLayout() {
    auto* column = new QVBoxLayout(this);
    // The form is inset 30 px on the left and right and 20 px at the top; spacing is zero, so
    // every gap comes from explicit addSpacing calls.
    column->setContentsMargins(formInset, blockGap, formInset, 0);
    column->setSpacing(0);

    // Adds a heading, with its guidance paragraph when non-empty, indented on both sides and
    // followed by a 10 px gap.
    const auto addHeading = [column](const QString& heading, const QString& guidance, int points,
                                     int indent) {
        auto* block = new QVBoxLayout;
        block->setContentsMargins(indent, 0, indent, 0);
        block->setSpacing(0);
        block->addWidget(createHeading(heading, points));
        if (!guidance.isEmpty())
            block->addWidget(new InstructionParagraph(guidance));
        column->addLayout(block);
        column->addSpacing(headingGap);
    };
    // Adds a field row with the same indent as its heading, followed by a 20 px gap before the
    // next block.
    const auto addField = [column](QWidget* field, int indent) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(indent, 0, indent, 0);
        row->addWidget(field);
        column->addLayout(row);
        column->addSpacing(blockGap);
    };

    column->addWidget(createChoiceRow());
    column->addSpacing(blockGap);

    addHeading(QStringLiteral("Curriculum Title"), QString(), fieldPoints, 0);
    addField(m_title, 0);

    addHeading(QStringLiteral("Curriculum Objectives"),
               QStringLiteral(
                   "The objectives and outcomes of this curriculum divided into 5 categories as follows:"),
               fieldPoints, 0);
    for (std::size_t index = 0; index < objectiveCount; ++index) {
        addHeading(QString::fromUtf8(objectiveCategories[index].heading),
                   QString::fromUtf8(objectiveCategories[index].guidance), categoryPoints, categoryIndent);
        addField(m_objectives[index], categoryIndent);
    }

    addHeading(QStringLiteral("Curriculum Methods of Teaching"),
               QStringLiteral("Bullet points introducting ideas for teaching this curriculum"), fieldPoints,
               0);
    addField(m_methods, 0);

    addHeading(QStringLiteral("Curriculum Characteristics"),
               QStringLiteral("The characteristics of this curriculum divided into 3 categories as follows:"),
               fieldPoints, 0);
    for (std::size_t index = 0; index < characteristicCount; ++index) {
        addHeading(QString::fromUtf8(characteristicCategories[index].heading),
                   QString::fromUtf8(characteristicCategories[index].guidance), categoryPoints,
                   categoryIndent);
        addField(m_characteristics[index], categoryIndent);
    }

    addHeading(QStringLiteral("Curriculum Memorization"),
               QStringLiteral("Bullet points summerizing this Curriculum"), fieldPoints, 0);
    addField(m_memorizations, 0);

    if (m_editing) {
        // The section is keyed by the existing curriculum id; edit mode is only set after prefill
        // has stored that id.
        m_documents = new RecordDocumentsSection(
            m_shell, RefType::curriculum, _existingCurriculumId.value_or(QString()),
            QStringLiteral("Curriculum Downloadables"),
            QStringLiteral(
                "Documents and Files that will appear on curriculum and will be available as Downloads"));
        m_documents->setObjectName(QStringLiteral("curriculumDocuments"));
        column->addWidget(m_documents);
        column->addSpacing(blockGap);
    }

    // Both modes share the object name "submitCurriculum"; only the label and the icon differ.
    m_submit =
        m_editing
            ? createActionButton(QStringLiteral("Update Curriculum"), QStringLiteral("icons/edit_note.svg"),
                                 ButtonLook::Brown, QStringLiteral("submitCurriculum"))
            : createActionButton(QStringLiteral("Add Curriculum"), QStringLiteral("icons/plus.svg"),
                                 ButtonLook::Brown, QStringLiteral("submitCurriculum"));
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, submitInset - formInset, 0);
    actions->addStretch();
    actions->addWidget(m_submit);
    column->addLayout(actions);
    column->addSpacing(formEnd);
}

QWidget* CurriculumForm::createChoiceRow() {
    // Columns in widths 3 : 2 : 2 with gaps of 20 and 10: type, grade, colour.
    auto* choices = new QWidget;
    auto* grid = new QGridLayout(choices);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(headingGap);
    // Columns 1 and 3 are fixed gaps with no stretch, so only columns 0, 2 and 4 share the spare
    // width.
    grid->setColumnStretch(0, 3);
    grid->setColumnMinimumWidth(1, choiceGap);
    grid->setColumnStretch(2, 2);
    grid->setColumnMinimumWidth(3, colourGap);
    grid->setColumnStretch(4, 2);
    grid->addWidget(createHeading(QStringLiteral("Curriculum Type"), fieldPoints), 0, 0);
    // The grade heading spans columns 2 to 4, so it stands over both the grade choice and the
    // colour button.
    grid->addWidget(createHeading(QStringLiteral("Curriculum Grade"), fieldPoints), 0, 2, 1, 3);
    grid->addWidget(m_type, 1, 0, Qt::AlignTop);
    grid->addWidget(m_grade, 1, 2, Qt::AlignTop);
    grid->addWidget(m_colorButton, 1, 4, Qt::AlignTop | Qt::AlignLeft);
    return choices;
}

QCoro::Task<void> CurriculumForm::showColorDialog() {
    // The form can be destroyed while the dialog is open, so alive is checked after the co_await
    // before m_colorButton is touched.
    const QPointer<CurriculumForm> alive(this);
    auto* dialog = new CurriculumColorDialog(m_pendingColour);
    // Every pick in the dialog already updates m_pendingColour through changeColor; if the dialog
    // is dismissed, the saved colour is the last pick even though the circle shows the old one.
    connect(dialog, &CurriculumColorDialog::pendingColourChanged, this, &CurriculumForm::changeColor);
    const int result = co_await m_shell.dialogs().open(dialog);
    // "Choose color" shows the pending colour; a tap outside leaves the circle as it was.
    if (alive && result == QDialog::Accepted)
        m_colorButton->setShownColour(m_pendingColour);
}

void CurriculumForm::changeColor(QRgb colour) {
    m_pendingColour = colour;
}

bool CurriculumForm::validate() {
    // Every field shows its own message, so all of them are checked.
    bool valid = m_title->validate();
    for (FormField* objective : m_objectives)
        valid = objective->validate() && valid;
    valid = m_memorizations->validate() && valid;
    return valid;
}

Curriculum CurriculumForm::curriculumFromForm() const {
    Curriculum curriculum;
    // All text fields are saved trimmed, and the lists receive exactly objectiveCount and
    // characteristicCount entries, in form order.
    curriculum.name = m_title->text().trimmed();
    curriculum.grade = m_grade->selected();
    curriculum.type = m_type->selected();
    for (const FormField* objective : m_objectives)
        curriculum.objectives.append(objective->text().trimmed());
    curriculum.methods = m_methods->text().trimmed();
    for (const FormField* characteristic : m_characteristics)
        curriculum.characteristics.append(characteristic->text().trimmed());
    curriculum.memorizations = m_memorizations->text().trimmed();
    // This stays nullopt when no signed-in user id can be read.
    curriculum.lastUpdatedBy = signedInUserId();
    curriculum.lastUpdatedAt = updateStampDate(QDate::currentDate());
    curriculum.color = colorText(m_pendingColour);
    return curriculum;
}

QCoro::Task<void> CurriculumForm::_submit() {
    // A second press while the save runs is ignored, so one press makes one curriculum.
    std::optional<BusyScope> busy = m_busy->tryAcquire();
    if (!busy)
        co_return;
    // Validation happens inside the busy lock, so a press during validation is ignored as well.
    if (!validate())
        co_return;
    const QPointer<CurriculumForm> alive(this);
    FirestoreClient& store = m_shell.app().store;
    // The record is built before any await, so edits made while the save runs do not change what
    // is saved.
    const Curriculum curriculum = curriculumFromForm();
    try {
        if (m_editing)
            co_await updateCurriculum(store, _existingCurriculumId.value_or(QString()), curriculum);
        else
            co_await addCurriculum(store, curriculum);
    } catch (const std::exception& error) {
        // The form, its input and focus mode stay; the provider can retry or leave through the back arrow.
        qCWarning(logStore).noquote() << "Curriculum not saved:" << error.what();
        // The message is shown only if the form still exists, because the save's co_await may
        // outlive it.
        if (alive)
            m_shell.messageBar().showError(notSavedMessage);
        co_return;
    }
    if (!alive)
        co_return;
    // Focus mode is switched off before the push to the curricula screen, and the push is skipped
    // if the form died during that await.
    co_await setFocusMode(false);
    if (alive)
        _curriculumFormGoBackAction();
}

void CurriculumForm::_curriculumFormGoBackAction() {
    m_shell.push(ScreenId::Curriculums);
}

} // namespace quillmere
