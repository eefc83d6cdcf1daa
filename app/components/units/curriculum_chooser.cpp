/*
 * Shows a drop-down of all curricula inside a LoadStateView that switches between loading, loaded
 * and failed. fetchCurriculums shows loading and starts a PendingLoad: its success callback fills
 * the list, and its failure callback shows the error. The view's reload request runs
 * fetchCurriculums again. Picking an entry sets m_choosenCurriculum. Get Units List writes that
 * pick, or a blank curriculum, to the `choosenCurriculum` state entry, and opens the units listing
 * only if something was picked.
 */
#include "components/units/curriculum_chooser.h"

#include "components/common/action_button.h"
#include "components/common/load_state_view.h"
#include "components/common/screen_dialogs.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/shell.h"
#include "main/theme.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int promptPoints = 30;
constexpr int promptGap = 30;
constexpr int listHeight = 50;
constexpr int listWidth = 460;
constexpr int listPoints = 14;
constexpr int buttonGap = 10;
const QString listHint = QStringLiteral("Choose a curriculum");

QString optional(const std::optional<QString>& text) {
    return text.value_or(QString());
}

// Example: type "Primary", grade "3", name "Algebra" gives "Primary > 3 > Algebra"; an absent part
// stays empty, so a name alone gives " >  > Algebra".
QString choiceText(const Curriculum& curriculum) {
    return QStringList{optional(curriculum.type), optional(curriculum.grade), optional(curriculum.name)}.join(
        QStringLiteral(" > "));
}

// What "Get Units List" hands on when nothing was picked: every text empty, every list empty, no id.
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
} // namespace

CurriculumChooser::CurriculumChooser(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_list(new QComboBox)
    , m_states(new LoadStateView(QString(), createChooserPage()))
    , m_curriculumsLoad(
          [this](std::vector<Curriculum> curriculums) { showCurriculums(std::move(curriculums)); },
          [this](const QString& error) { m_states->showFailed(error); }) {
    setObjectName(QStringLiteral("curriculumChooser"));
    connect(m_states, &LoadStateView::reloadRequested, this, &CurriculumChooser::fetchCurriculums);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_states);
}

void CurriculumChooser::fetchCurriculums() {
    // Loading is shown first, so the chooser page stays hidden while the request is pending.
    m_states->showLoading();
    m_curriculumsLoad.start(getAllCurriculums(m_shell.app().store));
}

QWidget* CurriculumChooser::createChooserPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("chooserPage"));

    auto* prompt = new QLabel(QStringLiteral("Please choose a curriculum to show units"));
    prompt->setObjectName(QStringLiteral("chooserPrompt"));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setFont(theme::font(promptPoints));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);

    m_list->setObjectName(QStringLiteral("curriculumList"));
    // The placeholder shows whenever the current index is -1, which showCurriculums sets after
    // each fill.
    m_list->setAccessibleName(listHint);
    m_list->setPlaceholderText(listHint);
    m_list->setFont(theme::font(listPoints));
    m_list->setFrame(false);
    m_list->setFixedHeight(listHeight);
    m_list->setMinimumWidth(listWidth);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The entry shown is the picked curriculum, and a pick by keyboard or assistive tool counts like a click.
    connect(m_list, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 (placeholder or cleared list) and any index past the stored list clear the
        // pick, so a stale curriculum never survives a refill.
        if (index >= 0 && std::size_t(index) < m_curriculums.size())
            m_choosenCurriculum = m_curriculums[std::size_t(index)];
        else
            m_choosenCurriculum.reset();
    });

    QPushButton* getUnits = createActionButton(QStringLiteral("Get Units List"), QString(), ButtonLook::Brown,
                                               QStringLiteral("getUnitsList"));
    getUnits->setMinimumHeight(listHeight);
    connect(getUnits, &QPushButton::clicked, this, &CurriculumChooser::getUnitsList);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_list);
    row->addSpacing(buttonGap);
    row->addWidget(getUnits);
    row->addStretch();

    auto* column = new QVBoxLayout(page);
    column->addStretch();
    column->addWidget(prompt);
    column->addSpacing(promptGap);
    column->addLayout(row);
    column->addStretch();
    return page;
}

void CurriculumChooser::showCurriculums(std::vector<Curriculum> curriculums) {
    m_curriculums = std::move(curriculums);
    // Blocks currentIndexChanged while the list is rebuilt, so the pick handler does not run; that
    // is why the pick is cleared by hand below.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const Curriculum& curriculum : m_curriculums)
        m_list->addItem(choiceText(curriculum));
    m_list->setCurrentIndex(-1);
    m_choosenCurriculum.reset();
    // With no curricula there is nothing to choose from: the chooser stays as blank as while loading.
    if (m_curriculums.empty())
        m_states->showLoading();
    else
        m_states->showLoaded();
}

void CurriculumChooser::getUnitsList() {
    // With no pick, a blank curriculum is written anyway, so the state entry never keeps an
    // earlier choice.
    const Curriculum choosen = m_choosenCurriculum.value_or(blankCurriculum());
    // The write is started, not awaited; the navigation below starts right after it.
    startDetached(Singleton::setSingleton(StateKey::choosenCurriculum, choosen.curriculumToJson()),
                  logState(), QStringLiteral("Writing the chosen curriculum"));
    if (!m_choosenCurriculum)
        return;
    // Only a real pick leads on to the units listing; replaceAfterDelay gets this widget as well
    // as the shell.
    startDetached(replaceAfterDelay(m_shell, *this, ScreenId::UnitsListing), logUi(),
                  QStringLiteral("Opening the units of a curriculum"));
}

} // namespace quillmere
