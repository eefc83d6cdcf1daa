/*
 * Stacks a hidden progress ring above a LoadStateView that holds the options list, and passes the
 * view's reload requests straight on. Pulls reported by the list and the F5 shortcut both go
 * through pullToRefresh, which shows the ring, waits m_pullWait, then hides the ring and emits
 * reloadRequested.
 */
#include "components/common/list_panel.h"

#include "components/common/progress_ring.h"
#include "main/theme.h"

#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int indicatorSize = 28;
constexpr qreal indicatorStroke = 2.5;
} // namespace

ListPanel::ListPanel(const QString& emptyText, OptionsListView* view, std::chrono::milliseconds pullWait,
                     QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_states(new LoadStateView(emptyText, view))
    , m_indicator(new ProgressRing(indicatorSize, indicatorStroke, QColor::fromRgba(theme::brown)))
    , m_pullWait(pullWait) {
    setObjectName(QStringLiteral("listPanel"));
    m_indicator->setObjectName(QStringLiteral("refreshIndicator"));
    m_indicator->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_indicator, 0, Qt::AlignHCenter);
    column->addWidget(m_states, 1);

    connect(m_states, &LoadStateView::reloadRequested, this, &ListPanel::reloadRequested);
    connect(m_view, &OptionsListView::refreshRequested, this, &ListPanel::pullToRefresh);
    // F5 refreshes from anywhere on the screen showing the list, also when it shows the empty or failed
    // text; a hidden screen's list does not take it.
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(refresh, &QShortcut::activated, this, &ListPanel::pullToRefresh);
}

bool ListPanel::isRefreshing() const {
    // The ring's visibility is the refreshing flag; no other member records it.
    return !m_indicator->isHidden();
}

void ListPanel::pullToRefresh() {
    // A pull during the wait is dropped, so several pulls make one reload.
    if (isRefreshing())
        return;
    m_indicator->show();
    // The timer is tied to this panel, so Qt drops the call if the panel is destroyed first.
    QTimer::singleShot(m_pullWait, this, [this] {
        m_indicator->hide();
        emit reloadRequested();
    });
}

} // namespace quillmere
