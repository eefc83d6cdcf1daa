/*
 * Builds a popup dialog that shows the curriculum palette as a grid of round checkable swatches,
 * plus a "Choose color" button. The swatches share one exclusive button group, so at most one is
 * checked at a time. Each time a swatch becomes checked, pendingColourChanged fires with its
 * colour, before the dialog closes. "Choose color" accepts the dialog, and closing it any other
 * way rejects it. ColorSwatch paints itself: a filled circle, a tick when checked and a brown ring
 * when it has focus.
 */
#include "components/curriculums/curriculum_color_dialog.h"

#include "components/curriculums/curriculum_palette.h"
#include "components/general/text_button.h"
#include "helpers/color_text.h"
#include "main/theme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int titlePoints = 22;
constexpr int actionPoints = 14;
constexpr int swatchSize = 50;
constexpr int swatchGap = 10;
// Five per row, so the ten palette colours fill two rows; index 7, for example, lands at row 7 / 5
// = 1, column 7 % 5 = 2.
constexpr int swatchesPerRow = 5;
constexpr int padding = 24;

// One palette colour as a round, checkable button; the checked one carries a check mark.
class ColorSwatch final : public QAbstractButton {
public:
    explicit ColorSwatch(QRgb colour, QWidget* parent = nullptr)
        : QAbstractButton(parent)
        , m_colour(QColor::fromRgba(colour)) {
        const QString name = colorText(colour);
        // The object name is "swatch" followed by the colour text without its first character,
        // while the full text becomes the accessible name and the tooltip.
        setObjectName(QStringLiteral("swatch") + name.mid(1));
        setAccessibleName(name);
        setToolTip(name);
        // Checkable is what lets the exclusive QButtonGroup in the dialog keep exactly one swatch
        // marked.
        setCheckable(true);
        // StrongFocus gives the swatch focus by both Tab and click, which turns on the focus ring
        // painted at the end of paintEvent.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(swatchSize, swatchSize);
    }

    QRgb colour() const { return m_colour.rgba(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The fill circle is inset 4 px on each side, 42 px across on a 50 px swatch, leaving room
        // outside it for the 2 px focus ring drawn at an inset of 1.
        const QRectF circle = QRectF(rect()).adjusted(4, 4, -4, -4);
        // A light swatch gets an outline and a dark mark, so that it stands out from the white dialog.
        const bool light = m_colour.lightnessF() > 0.8;
        // The outline is black at alpha 60, so it stays faint; dark swatches get no outline at
        // all.
        painter.setPen(light ? QPen(QColor(0, 0, 0, 60), 1) : Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(circle);
        const QColor mark = light ? QColor(Qt::black) : QColor(Qt::white);
        if (isChecked()) {
            painter.setPen(QPen(mark, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF centre = circle.center();
            // The tick runs from left of centre down to just below it, then up to the right; y
            // grows downward in Qt, so +7 is below the centre.
            const QPointF tick[] = {centre + QPointF(-9, 0), centre + QPointF(-3, 7),
                                    centre + QPointF(10, -7)};
            painter.drawPolyline(tick, 3);
        }
        // The focus ring is drawn last with no brush, so it circles the fill and any tick without
        // covering them.
        if (hasFocus()) {
            painter.setPen(QPen(QColor::fromRgba(theme::primaryBrown), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    QColor m_colour;
};
} // namespace

// Only the swatch whose colour equals pendingColour starts checked; if no palette entry matches,
// every swatch starts unchecked.
CurriculumColorDialog::CurriculumColorDialog(QRgb pendingColour, QWidget* parent)
    // A popup: a tap anywhere outside closes it.
    : QDialog(parent, Qt::Popup) {
    setObjectName(QStringLiteral("curriculumColorDialog"));
    setWindowTitle(QStringLiteral("Select Curriculum Color"));
    setAccessibleName(windowTitle());
    setAutoFillBackground(true);

    auto* title = new QLabel(windowTitle());
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme::font(titlePoints));

    auto* grid = new QGridLayout;
    grid->setSpacing(swatchGap);
    // The group is parented to the dialog, and exclusivity unchecks the previous swatch whenever
    // another is checked.
    auto* swatches = new QButtonGroup(this);
    swatches->setExclusive(true);
    for (std::size_t index = 0; index < curriculumPalette.size(); ++index) {
        auto* swatch = new ColorSwatch(curriculumPalette[index]);
        // The initial check is set before the toggled connection below exists, so opening the
        // dialog does not emit pendingColourChanged.
        swatch->setChecked(curriculumPalette[index] == pendingColour);
        swatches->addButton(swatch);
        grid->addWidget(swatch, int(index) / swatchesPerRow, int(index) % swatchesPerRow);
        // The colour is captured by value, and the lambda ignores the toggled(false) that the
        // previously checked swatch sends, so each pick emits exactly once.
        connect(swatch, &QAbstractButton::toggled, this, [this, colour = swatch->colour()](bool checked) {
            if (checked)
                emit pendingColourChanged(colour);
        });
    }

    auto* choose = new TextButton(QStringLiteral("Choose color"), theme::font(actionPoints, QFont::Medium),
                                  QColor::fromRgba(theme::brown));
    choose->setObjectName(QStringLiteral("chooseColor"));
    // Accepting sets the result to QDialog::Accepted, which the caller checks; Esc or a tap
    // outside yields a rejected result instead.
    connect(choose, &QAbstractButton::clicked, this, &QDialog::accept);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(choose);

    auto* column = new QVBoxLayout(this);
    // The bottom margin is half the padding, 12 px, because the action row sits closest to the
    // dialog's edge.
    column->setContentsMargins(padding, padding, padding, padding / 2);
    column->addWidget(title);
    column->addSpacing(16);
    column->addLayout(grid);
    column->addSpacing(16);
    column->addLayout(actions);
}

} // namespace quillmere
