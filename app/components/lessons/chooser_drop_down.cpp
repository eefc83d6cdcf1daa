/*
 * Wraps a combo box in a two-page stack: the placeholder page while a load runs, and a
 * LoadStateView around the list for the loaded, empty and failed states. The owner calls
 * showLoading, then showChoices or showFailed, and listens for picked and reloadRequested.
 */
#include "components/lessons/chooser_drop_down.h"

#include "components/common/drop_down_placeholder.h"
#include "components/common/load_state_view.h"
#include "main/theme.h"

#include <QComboBox>

namespace quillmere {

namespace {
// Font size of the list, and the width bounds of the whole drop-down in pixels.
constexpr int listPoints = 14;
constexpr int narrowestList = 300;
constexpr int widestList = 480;
} // namespace

ChooserDropDown::ChooserDropDown(const QString& hint, const QString& objectName, QWidget* parent)
    : QStackedWidget(parent)
    , m_list(new QComboBox)
    , m_placeholder(new DropDownPlaceholder(hint))
    , m_states(new LoadStateView(QString(), m_list)) {
    setObjectName(objectName);
    m_list->setObjectName(objectName + QStringLiteral("List"));
    m_list->setAccessibleName(hint);
    m_list->setPlaceholderText(hint);
    m_list->setFont(theme::font(listPoints));
    m_list->setFrame(false);
    m_list->setFixedHeight(DropDownPlaceholder::boxHeight);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Fires for mouse, keyboard and programmatic changes alike; index -1 means nothing is picked
    // and is not reported.
    connect(m_list, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit picked(index);
    });
    connect(m_states, &LoadStateView::reloadRequested, this, &ChooserDropDown::reloadRequested);
    m_placeholder->setObjectName(objectName + QStringLiteral("Placeholder"));

    setMinimumWidth(narrowestList);
    setMaximumWidth(widestList);
    addWidget(m_placeholder);
    addWidget(m_states);
}

void ChooserDropDown::showLoading() {
    setCurrentWidget(m_placeholder);
}

void ChooserDropDown::showChoices(const QStringList& labels) {
    {
        // Blocking signals keeps the clear, the refill and the reset to -1 from emitting picked
        // for entries the user never chose.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        m_list->addItems(labels);
        // Index -1 makes the combo box show its placeholder text, the hint.
        m_list->setCurrentIndex(-1);
    }
    // An empty list offers nothing to choose: the place stays blank.
    if (labels.isEmpty())
        m_states->showLoading();
    else
        m_states->showLoaded();
    setCurrentWidget(m_states);
}

void ChooserDropDown::showFailed(const QString& error) {
    m_states->showFailed(error);
    setCurrentWidget(m_states);
}

bool ChooserDropDown::isLoading() const {
    // Only the placeholder page counts as loading; the empty, failed and loaded states all sit on
    // the states page.
    return currentWidget() == m_placeholder;
}

} // namespace quillmere
