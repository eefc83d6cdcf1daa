/*
 * Builds the dashboard's six count tiles and keeps their counts current. Each tile gets a loader
 * lambda that asks the store for one number; the lambdas are placed as two rows of three inside a
 * margin-free column. The constructor starts every count once. After that, resizeEvent gives every
 * tile a quarter of the window's width and, when that width changes after the first layout, starts
 * a zero-interval single-shot timer whose timeout reloads all six tiles.
 */
#include "components/dashboard/analytics_panel.h"

#include "components/dashboard/analytics_tile.h"
#include "models/curriculum_model.h"
#include "models/document_model.h"
#include "models/lesson_model.h"
#include "models/unit_model.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quillmere {

namespace {
// Vertical space between the row of item counts and the row of document counts.
constexpr int rowGap = 20;
constexpr double tileShareOfWindow = 0.25;

// A stretch goes before each tile and one after the last, so spare width is shared equally among
// four gaps. Row spacing is zero so only the stretches separate the tiles.
QHBoxLayout* spreadEvenly(AnalyticsTile* first, AnalyticsTile* second, AnalyticsTile* third) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (AnalyticsTile* tile : {first, second, third}) {
        row->addStretch();
        row->addWidget(tile);
    }
    row->addStretch();
    return row;
}
} // namespace

AnalyticsPanel::AnalyticsPanel(FirestoreClient& store, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("analyticsPanel"));
    // The loaders keep a pointer to the store and dereference it on every reload, so the store
    // must outlive the panel.
    auto* const storePointer = &store;
    // Returns one loader per reference type; each loader holds its own copy of refType.
    const auto documentsOf = [storePointer](const QString& refType) {
        return [storePointer, refType] {
            return numberOfDocumentsOfRefType(*storePointer, refType);
        };
    };
    m_tiles = {
        new AnalyticsTile(QStringLiteral("Curriculum"), false,
                          [storePointer] { return numberOfCurriculums(*storePointer); }),
        new AnalyticsTile(QStringLiteral("Unit"), false,
                          [storePointer] { return numberOfUnits(*storePointer); }),
        new AnalyticsTile(QStringLiteral("Lesson"), false,
                          [storePointer] { return numberOfLessons(*storePointer); }),
        new AnalyticsTile(QStringLiteral("Curriculum"), true, documentsOf(RefType::curriculum)),
        new AnalyticsTile(QStringLiteral("Unit"), true, documentsOf(RefType::unit)),
        new AnalyticsTile(QStringLiteral("Lesson"), true, documentsOf(RefType::lesson)),
    };
    // These names follow the order of m_tiles, so index 3 names the curriculum documents tile; the
    // list must stay six long to match.
    const char* const names[] = {"curriculumCount",          "unitCount",          "lessonCount",
                                 "curriculumDocumentsCount", "unitDocumentsCount", "lessonDocumentsCount"};
    for (std::size_t index = 0; index < m_tiles.size(); ++index)
        m_tiles[index]->setObjectName(QString::fromLatin1(names[index]));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    // Tiles 0 to 2 (item counts) form the top row and tiles 3 to 5 (document counts) form the
    // second.
    column->addLayout(spreadEvenly(m_tiles[0], m_tiles[1], m_tiles[2]));
    column->addLayout(spreadEvenly(m_tiles[3], m_tiles[4], m_tiles[5]));

    // Calling start() on a running timer restarts it, so repeated resizes produce one timeout, not
    // several.
    m_recount.setSingleShot(true);
    m_recount.setInterval(0);
    connect(&m_recount, &QTimer::timeout, this, &AnalyticsPanel::reload);
    // The first counts start here, before any resize has happened.
    reload();
}

void AnalyticsPanel::reload() {
    for (AnalyticsTile* tile : m_tiles)
        tile->reload();
}

void AnalyticsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width comes from the top-level window, not the panel; a window 1280 wide gives tiles 320
    // wide.
    const int tileWidth = qRound(window()->width() * tileShareOfWindow);
    if (tileWidth == m_tileWidth)
        return;
    // m_tileWidth starts at -1, so the first resize sets the widths without starting a second
    // count.
    const bool firstLayout = m_tileWidth < 0;
    m_tileWidth = tileWidth;
    for (AnalyticsTile* tile : m_tiles)
        tile->setFixedWidth(tileWidth);
    // The counts started with the panel serve its first layout.
    if (!firstLayout)
        m_recount.start();
}

} // namespace quillmere
