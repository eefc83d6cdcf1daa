/*
 * Builds the drawer's focus-mode marker from plain labels and a frame: a row with the icon and the
 * text between two stretches, then a white rule under it. All of its colours come from the theme's
 * white, set through palettes.
 */
#include "components/general/focus_mode_marker.h"

#include "components/common/asset_images.h"
#include "main/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int iconExtent = 24;
constexpr int iconGap = 8;
constexpr int textPoints = 14;
constexpr int dividerInset = 30;
constexpr int dividerGap = 12;
} // namespace

FocusModeMarker::FocusModeMarker(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("focusModeMarker"));
    // The accessible name matches the visible text, so the marker is announced as one item.
    setAccessibleName(QStringLiteral("In Focus Mode"));
    const QColor white = QColor::fromRgba(theme::white);

    auto* icon = new QLabel;
    icon->setPixmap(
        svgPixmap(QStringLiteral("icons/work_history.svg"), QSize(iconExtent, iconExtent), white));
    auto* text = new QLabel(QStringLiteral("In Focus Mode"));
    text->setObjectName(QStringLiteral("focusModeText"));
    text->setFont(theme::font(textPoints, QFont::Medium));
    QPalette whiteText = text->palette();
    whiteText.setColor(QPalette::WindowText, white);
    text->setPalette(whiteText);

    auto* row = new QHBoxLayout;
    row->setSpacing(iconGap);
    // Equal stretches on both sides centre the icon and the text together.
    row->addStretch();
    row->addWidget(icon);
    row->addWidget(text);
    row->addStretch();

    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("focusModeDivider"));
    divider->setFixedHeight(1);
    // The one-pixel frame shows its white Window colour only because background filling is on.
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, white);
    divider->setPalette(line);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The 12-point spacing separates the text row from the rule.
    column->setSpacing(dividerGap);
    column->addLayout(row);
    auto* dividerRow = new QHBoxLayout;
    // The row's margins keep the rule 30 points from each side.
    dividerRow->setContentsMargins(dividerInset, 0, dividerInset, 0);
    dividerRow->addWidget(divider);
    column->addLayout(dividerRow);
}

} // namespace quillmere
