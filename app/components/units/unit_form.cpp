/*
 * Builds the unit add/edit form and saves it. The constructor reads the `unit` state entry to
 * choose edit or add mode, fills the fields from it, and empties the entry; the layout then
 * depends on that mode. Saving takes m_busy, checks the title, builds a Unit from the fields, and
 * either updates the existing record or adds a new one. It then awaits setFocusMode(false) and
 * pushes the units listing. A failed save logs the error, shows a message and leaves the form as
 * it was.
 */
#include "components/units/unit_form.h"

#include "components/common/action_button.h"
#include "components/common/busy_scope.h"
#include "components/common/choice_field.h"
#include "components/common/form_field.h"
#include "components/common/instruction_paragraph.h"
#include "components/common/screen_dialogs.h"
#include "components/documents/record_documents_section.h"
#include "components/units/unit_entries.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "helpers/update_stamp_date.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/theme.h"
#include "models/document_model.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <exception>

namespace quillmere {

namespace {
constexpr int sideInset = 30;
constexpr int topInset = 15;
constexpr int headingPoints = 16;
constexpr int columnGap = 20;
constexpr int headingGap = 10;
constexpr int blockGap = 20;
constexpr int submitRightEdge = 70;
constexpr int endGap = 40;
constexpr int descriptionLines = 7;
constexpr int hintPoints = 13;
const QString notSavedMessage = QStringLiteral("The unit was not saved");

QLabel* createHeading(const QString& text) {
    auto* heading = new QLabel(text);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme::font(headingPoints, QFont::Bold));
    // An Ignored horizontal policy lets the heading take its grid column's share instead of
    // widening the column to fit its text.
    heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return heading;
}

int descriptionMinimumHeight() {
    // Room for seven lines of the hint font plus two heading gaps; e.g. a line spacing of 18 px
    // gives 7 × 18 + 20 = 146 px.
    return descriptionLines * QFontMetrics(theme::font(hintPoints)).lineSpacing() + 2 * headingGap;
}

// Grid columns share the width by their stretch alone, whatever their contents ask for.
void takeShareOfWidthOnly(QWidget& widget) {
    widget.setSizePolicy(QSizePolicy::Ignored, widget.sizePolicy().verticalPolicy());
}
} // namespace

// The first entry is the prompt text, followed by the numbers 1 to 12 as strings.
const QStringList UnitFormWidget::numberChoices{QStringLiteral("Please select a number"),
                                                QStringLiteral("1"),
                                                QStringLiteral("2"),
                                                QStringLiteral("3"),
                                                QStringLiteral("4"),
                                                QStringLiteral("5"),
                                                QStringLiteral("6"),
                                                QStringLiteral("7"),
                                                QStringLiteral("8"),
                                                QStringLiteral("9"),
                                                QStringLiteral("10"),
                                                QStringLiteral("11"),
                                                QStringLiteral("12")};

const QStringList UnitFormWidget::typeChoices{QStringLiteral("Please select a type"),
                                              QStringLiteral("Normal Unit"), QStringLiteral("Seasonal Unit")};

UnitFormWidget::UnitFormWidget(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_curriculumId(chosenCurriculum().id)
    , m_type(new ChoiceField(typeChoices, QStringLiteral("Unit Type")))
    , m_number(new ChoiceField(numberChoices, QStringLiteral("Unit Number")))
    , m_title(new FormField(QStringLiteral("Enter unit title")))
    , m_description(new FormField(QStringLiteral("Enter unit description"), FormField::Lines::Wrapping,
                                  descriptionMinimumHeight()))
    , m_busy(new BusyLock(this)) {
    setObjectName(QStringLiteral("unitForm"));
    m_type->setObjectName(QStringLiteral("unitType"));
    m_number->setObjectName(QStringLiteral("unitNumber"));
    m_title->setObjectName(QStringLiteral("unitTitle"));
    m_title->setValidator(requiredFieldError);
    m_description->setObjectName(QStringLiteral("unitDescription"));

    // Order matters: the mode must be known before buildLayout picks the button and the documents
    // section, and the documents fetch needs that section to exist.
    _checkIfInEditingMode();
    buildLayout();
    fetchUnitDocuments();

    auto* save = new QShortcut(QKeySequence::Save, this);
    // The platform's Save keys click the submit button, so they take the same busy and validation
    // path; m_submit exists only after buildLayout.
    connect(save, &QShortcut::activated, m_submit, &QPushButton::click);
}

void UnitFormWidget::_checkIfInEditingMode() {
    // An empty or unreadable entry leaves the form in add mode with empty fields.
    if (const std::optional<Unit> unit = unitOpenedForEditing()) {
        m_editing = true;
        m_existingUnitId = unit->id.value_or(QString());
        m_number->select(unit->number.value_or(QString()));
        m_title->setText(unit->name.value_or(QString()));
        m_type->select(unit->type.value_or(QString()));
        m_description->setText(unit->description.value_or(QString()));
    }
    // Emptied in both modes, so the next editor opened without a new entry starts in add mode; the
    // write is not awaited.
    startDetached(Singleton::setSingleton(StateKey::unit, nlohmann::ordered_json::object()), logState(),
                  QStringLiteral("Emptying the unit entry"));
}

void UnitFormWidget::fetchUnitDocuments() {
    // m_documents is null in add mode, where no section is built.
    if (m_documents)
        m_documents->fetchDocuments();
}

void UnitFormWidget::buildLayout() {
    for (QWidget* field : {static_cast<QWidget*>(m_type), static_cast<QWidget*>(m_number),
                           static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_description)})
        takeShareOfWidthOnly(*field);
    auto* guidance = new InstructionParagraph(
        QStringLiteral("A paragraph that contains a simple description of the unit with what the learner "
                       "should have learned when finished."));
    guidance->setObjectName(QStringLiteral("unitDescriptionGuidance"));
    takeShareOfWidthOnly(*guidance);

    // Type, number and title in widths 2 : 2 : 4; the description spans the two right columns.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(columnGap);
    // Vertical spacing is 0; the gaps come only from the empty rows 1, 3 and 5, which get minimum
    // heights below.
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    // Example: 800 px of width after spacing splits into 200, 200 and 400.
    grid->setColumnStretch(2, 4);
    grid->addWidget(createHeading(QStringLiteral("Unit Type")), 0, 0);
    grid->addWidget(createHeading(QStringLiteral("Unit Number")), 0, 1);
    grid->addWidget(createHeading(QStringLiteral("Unit Title")), 0, 2);
    grid->setRowMinimumHeight(1, headingGap);
    grid->addWidget(m_type, 2, 0, Qt::AlignTop);
    grid->addWidget(m_number, 2, 1, Qt::AlignTop);
    grid->addWidget(m_title, 2, 2, Qt::AlignTop);
    grid->setRowMinimumHeight(3, blockGap);
    grid->addWidget(createHeading(QStringLiteral("Unit Description")), 4, 1, 1, 2);
    grid->setRowMinimumHeight(5, headingGap);
    // The guidance sits in column 0 beside the description, which spans columns 1 and 2 under its
    // heading.
    grid->addWidget(guidance, 6, 0, Qt::AlignTop);
    grid->addWidget(m_description, 6, 1, 1, 2, Qt::AlignTop);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideInset, topInset, sideInset, 0);
    column->setSpacing(0);
    column->addLayout(grid);

    // A unit being added has no id yet, so documents can be attached only in edit mode.
    if (m_editing) {
        m_documents = new RecordDocumentsSection(
            m_shell, RefType::unit, m_existingUnitId, QStringLiteral("Unit Downloadables"),
            QStringLiteral(
                "Documents and Files that will appear on unit and will be available as Downloads"));
        m_documents->setObjectName(QStringLiteral("unitDownloadables"));
        column->addSpacing(blockGap);
        column->addWidget(m_documents);
    }

    m_submit = m_editing
                   ? createActionButton(QStringLiteral("Update Unit"), QStringLiteral("icons/edit_note.svg"),
                                        ButtonLook::Brown, QStringLiteral("submitUnit"))
                   : createActionButton(QStringLiteral("Add Unit"), QStringLiteral("icons/plus.svg"),
                                        ButtonLook::Brown, QStringLiteral("submitUnit"));
    connect(m_submit, &QPushButton::clicked, this,
            [this] { startDetached(_submit(), logUi(), QStringLiteral("Saving a unit")); });
    // While busy only the cursor changes; the button stays enabled, and a click during a save
    // returns at once from _submit.
    connect(m_busy, &BusyLock::busyChanged, m_submit, [submit = m_submit](bool busy) {
        submit->setCursor(busy ? Qt::BusyCursor : Qt::PointingHandCursor);
    });
    auto* actions = new QHBoxLayout;
    // The right margin is 70 − 30 = 40 px, so the button ends 70 px from the form's right edge.
    actions->setContentsMargins(0, 0, submitRightEdge - sideInset, 0);
    actions->addStretch();
    actions->addWidget(m_submit);
    column->addSpacing(blockGap);
    column->addLayout(actions);
    column->addSpacing(endGap);
    // The final stretch keeps the form at the top when the widget is taller than its contents.
    column->addStretch();
}

Unit UnitFormWidget::unitFromForm() const {
    Unit unit;
    unit.number = m_number->selected();
    unit.name = m_title->text().trimmed();
    unit.type = m_type->selected();
    // The chosen curriculum's, also in edit mode.
    unit.curriculumId = m_curriculumId;
    unit.description = m_description->text().trimmed();
    // Absent when no signed-in user id can be read; the date stamp is today's.
    unit.lastUpdatedBy = signedInUserId();
    unit.lastUpdatedAt = updateStampDate(QDate::currentDate());
    return unit;
}

QCoro::Task<void> UnitFormWidget::_submit() {
    std::optional<BusyScope> busy = m_busy->tryAcquire();
    if (!busy)
        co_return;
    // Only the title is validated before saving.
    if (!m_title->validate())
        co_return;
    // alive turns null if the form is destroyed while a save is pending.
    const QPointer<UnitFormWidget> alive(this);
    // Built before the first suspension, while the fields are certainly still there.
    const Unit unit = unitFromForm();
    FirestoreClient& store = m_shell.app().store;
    try {
        if (m_editing)
            co_await updateUnit(store, m_existingUnitId, unit);
        else
            co_await addUnit(store, unit);
    } catch (const std::exception& error) {
        qCWarning(logStore).noquote() << "Unit not saved:" << error.what();
        if (alive)
            m_shell.messageBar().showError(notSavedMessage);
        // Returning here keeps the form and its contents, so the user can try again.
        co_return;
    }
    // Awaited even when the form has closed; only the navigation depends on alive.
    co_await setFocusMode(false);
    if (alive)
        _unitFormGoBackAction();
}

void UnitFormWidget::_unitFormGoBackAction() {
    // Goes to the units listing through the shell's push.
    m_shell.push(ScreenId::UnitsListing);
}

} // namespace quillmere
