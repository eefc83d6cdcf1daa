/*
 * Builds one count tile and routes its count through a PendingLoad. reload() shows "0" and hands
 * the loader's task to m_load. m_load then calls one of two lambdas: the success lambda passes the
 * number to showCount, and the failure lambda logs the error first. showCount sets the text, the
 * colour (brown, or error red), both tooltips and the accessible description together. paintEvent
 * fills the brown rounded background behind the labels and the white count circle.
 */
#include "components/dashboard/analytics_tile.h"

#include "components/dashboard/rounded_box.h"
#include "components/dashboard/styled_label.h"
#include "helpers/log_categories.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int innerMargin = 20;
constexpr int circleSize = 65;
constexpr qreal cornerRadius = 12;
} // namespace

// m_count and m_circle are created without a parent. They are parented once the layouts below
// place m_count in m_circle and m_circle in the tile.
AnalyticsTile::AnalyticsTile(const QString& kind, bool documents, CountLoader loader, QWidget* parent)
    : QWidget(parent)
    , m_loader(std::move(loader))
    , m_count(createStyledLabel(QStringLiteral("0"), 28, QFont::Bold, QColor::fromRgba(theme::brown),
                                QStringLiteral("count")))
    , m_circle(new RoundedBox(QColor::fromRgba(theme::white), circleSize / 2.0))
    , m_load([this](qint64 count) { showCount(QString::number(count), QString()); },
             [this](const QString& error) {
                 // accessibleName() holds, for example, "Unit Documents", which names the failing
                 // tile in the log.
                 qCWarning(logStore).noquote() << "Count of" << accessibleName() << "failed:" << error;
                 // The failure mark is drawn in red, and the error text becomes the tooltip and
                 // part of the description.
                 showCount(failureMark, error);
             }) {
    const QColor white = QColor::fromRgba(theme::white);
    // For example, kind "Lesson" with documents set gives the accessible name "Lesson Documents".
    setAccessibleName(documents ? kind + QStringLiteral(" Documents") : kind);

    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    // A documents tile shows the kind at 15 points above "Documents" at 25 points. Any other tile
    // shows the kind alone at 30 points.
    if (documents) {
        labels->addWidget(createStyledLabel(kind, 15, QFont::Normal, white, QStringLiteral("kind")));
        labels->addWidget(createStyledLabel(QStringLiteral("Documents"), 25, QFont::Medium, white,
                                            QStringLiteral("documents")));
    } else {
        labels->addWidget(createStyledLabel(kind, 30, QFont::Normal, white, QStringLiteral("kind")));
    }

    // A fixed 65 by 65 box with corner radius 32.5 (half its side) makes RoundedBox draw a full
    // circle.
    m_circle->setFixedSize(circleSize, circleSize);
    auto* circleLayout = new QHBoxLayout(m_circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    m_count->setAlignment(Qt::AlignCenter);
    circleLayout->addWidget(m_count);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(innerMargin, innerMargin, innerMargin, innerMargin);
    row->addLayout(labels);
    // The stretch pushes the count circle to the right edge.
    row->addStretch();
    row->addWidget(m_circle, 0, Qt::AlignVCenter);
    showCount(QStringLiteral("0"), QString());
}

void AnalyticsTile::reload() {
    // The error is cleared before the new count starts, so an earlier failure mark and tooltip do
    // not stay up while counting.
    showCount(QStringLiteral("0"), QString());
    m_load.start(m_loader());
}

QString AnalyticsTile::countText() const {
    return m_count->text();
}

// An empty error means success: brown text, no tooltip, and the count itself as the description.
void AnalyticsTile::showCount(const QString& text, const QString& error) {
    m_count->setText(text);
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText,
                     QColor::fromRgba(error.isEmpty() ? theme::brown : theme::errorRed));
    m_count->setPalette(palette);
    m_circle->setToolTip(error);
    setToolTip(error);
    setAccessibleDescription(error.isEmpty() ? text : QStringLiteral("Count failed: ") + error);
}

// Only this rounded shape is filled. Antialiasing smooths the 12-point corners against whatever
// lies behind the tile.
void AnalyticsTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, QColor::fromRgba(theme::brown));
}

} // namespace quillmere
