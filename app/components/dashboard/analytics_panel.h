#pragma once

#include <QTimer>
#include <QWidget>
#include <array>

namespace quillmere {

class AnalyticsTile;
class FirestoreClient;

// Six tiles counting the curricula, units and lessons and the documents attached to each kind, in two
// rows of three. The counts are taken afresh when the panel opens and whenever a resize changes the tile
// widths (a quarter of the window's width); nothing is cached between counts.
class AnalyticsPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(AnalyticsPanel)

public:
    explicit AnalyticsPanel(FirestoreClient& store, QWidget* parent = nullptr);

    // Starts all six counts again.
    void reload();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<AnalyticsTile*, 6> m_tiles{};
    int m_tileWidth = -1;
    // Collects the resizes of one event-loop turn into one set of counts.
    QTimer m_recount;
};

} // namespace quillmere
