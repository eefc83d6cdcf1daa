#pragma once

#include "components/common/list_panel.h"
#include "components/common/record_list_model.h"
#include "helpers/pending_load.h"

#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quillmere {

// One list of records with its pending load: the panel (load states, options list, pull-to-refresh), the
// model holding the rows, and the latest load winning. Owned by the widget that shows the panel.
template <typename Record>
class RecordList final {
public:
    using Loader = std::function<QCoro::Task<std::vector<Record>>()>;

    // `panel` and `model` are owned by widgets of the screen; the model becomes the view's model.
    RecordList(ListPanel& panel, RecordListModel<Record>& model, Loader loader)
        : m_panel(panel)
        , m_model(model)
        , m_loader(std::move(loader))
        , m_load([this](std::vector<Record> records) { show(std::move(records)); },
                 [this](const QString& error) { m_panel.states().showFailed(error); }) {
        m_panel.view().setModel(&m_model);
        QObject::connect(&m_panel, &ListPanel::reloadRequested, &m_panel, [this] { reload(); });
    }
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    // Starts a new load and shows the loading state until it (and not an earlier one) has finished.
    void reload() {
        m_panel.states().showLoading();
        m_load.start(m_loader());
    }

    bool isLoading() const { return m_load.isPending(); }
    const RecordListModel<Record>& model() const { return m_model; }

private:
    void show(std::vector<Record> records) {
        const bool empty = records.empty();
        m_model.setRecords(std::move(records));
        if (empty)
            m_panel.states().showEmpty();
        else
            m_panel.states().showLoaded();
    }

    ListPanel& m_panel;
    RecordListModel<Record>& m_model;
    Loader m_loader;
    PendingLoad<std::vector<Record>> m_load;
};

} // namespace quillmere
