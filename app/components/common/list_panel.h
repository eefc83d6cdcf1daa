#pragma once

#include "components/common/load_state_view.h"
#include "components/common/options_list_view.h"

#include <QWidget>
#include <chrono>

namespace quillmere {

class ProgressRing;

// The list area of a screen: the load states around an options list, with pull-to-refresh. "reload" asks for
// a reload at once; a pull past the top or F5 shows the refresh indicator, waits `pullWait`, then asks.
class ListPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ListPanel)

public:
    ListPanel(const QString& emptyText, OptionsListView* view, std::chrono::milliseconds pullWait,
              QWidget* parent = nullptr);

    LoadStateView& states() const { return *m_states; }
    OptionsListView& view() const { return *m_view; }
    bool isRefreshing() const;

signals:
    void reloadRequested();

private:
    void pullToRefresh();

    OptionsListView* m_view;
    LoadStateView* m_states;
    ProgressRing* m_indicator;
    std::chrono::milliseconds m_pullWait;
};

} // namespace quillmere
