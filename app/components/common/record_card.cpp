/*
 * Paints one card per row. It clips to the rounded card, fills it with the list's background
 * callback or brown, adds the hover tint and focus outline, and then stacks three text rows from
 * the content's top. The texts are fetched through the TextsOf callback on every paint. The button
 * placement here uses the same insets, so the options button lands at the right end of the kind
 * row. describeCard joins the same texts for assistive tools.
 */
#include "components/common/record_card.h"

#include "main/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace quillmere {

namespace {
constexpr int insetLeft = 40;
constexpr int insetTop = 30;
constexpr int insetRight = 20;
constexpr int kindPoints = 13;
constexpr int titlePoints = 40;
constexpr int editorPoints = 14;
// The kind row is exactly as tall as the options button, so its text is vertically centred
// alongside the button.
constexpr int firstRowHeight = OptionsListView::optionsButtonSize;
constexpr int titleGap = 10;
constexpr int editorGap = 30;
const QString separator = QStringLiteral("  |  ");
} // namespace

RecordCard::RecordCard(TextsOf textsOf, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_textsOf(std::move(textsOf))
    , m_kindFont(theme::font(kindPoints, QFont::Light))
    , m_titleFont(theme::font(titlePoints, QFont::Bold))
    , m_editorFont(theme::font(editorPoints, QFont::Bold))
    , m_dateFont(theme::font(editorPoints)) {}

void RecordCard::setBackground(BackgroundOf background) {
    m_background = std::move(background);
}

QRect RecordCard::cardRect(const QRect& row) {
    // For example, a row at (0,0) sized 800x236 gives a card at x 18, y 8, sized 764x220.
    return row.adjusted(outerSpace + horizontalMargin, outerSpace, -(outerSpace + horizontalMargin),
                        -outerSpace);
}

void RecordCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    const QRect card = cardRect(option.rect);
    const CardTexts texts = m_textsOf(index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), cornerRadius, cornerRadius);
    // The clip keeps the background and hover fill inside the rounded corners. Clipping is
    // switched off again before the outline, so the stroke on the path's edge is not half cut
    // away.
    painter->setClipPath(shape);
    if (m_background)
        m_background(*painter, card, index);
    else
        painter->fillRect(card, QColor::fromRgba(theme::brown));
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(card, QColor(255, 255, 255, 18));
    painter->setClipping(false);
    // The outline is drawn only when the row is both focused and selected.
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected)) {
        painter->setPen(QPen(QColor::fromRgba(theme::primaryBrown), 3));
        painter->drawPath(shape);
    }

    const QRect content = card.adjusted(insetLeft, insetTop, -insetRight, 0);
    const QColor white = QColor::fromRgba(theme::white);
    painter->setPen(white);

    // The kind row leaves out the button's width, so its text is elided before it runs under the
    // button.
    const QRect firstRow(content.left(), content.top(), content.width() - OptionsListView::optionsButtonSize,
                         firstRowHeight);
    painter->setFont(m_kindFont);
    painter->drawText(firstRow, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(texts.kindLine, Qt::ElideRight, firstRow.width()));

    painter->setFont(m_titleFont);
    const QFontMetrics titleMetrics = painter->fontMetrics();
    // QRect's bottom() is inclusive, so bottom()+1 is the row's first free line.
    const QRect titleRow(content.left(), firstRow.bottom() + 1 + titleGap, content.width(),
                         titleMetrics.height());
    painter->drawText(titleRow, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(texts.title.toUpper(), Qt::ElideRight, titleRow.width()));

    painter->setFont(m_editorFont);
    const QFontMetrics editorMetrics = painter->fontMetrics();
    const QRect editorRow(content.left(), titleRow.bottom() + 1 + editorGap, content.width(),
                          editorMetrics.height());
    // Measured in fractions and rounded up: a rectangle exactly as wide as the rounded-down advance would
    // cut short a name that fits.
    const int editorWidth = std::min(qCeil(QFontMetricsF(m_editorFont).horizontalAdvance(texts.editor)) + 1,
                                     editorRow.width() / 2);
    painter->drawText(editorRow.adjusted(0, 0, -(editorRow.width() - editorWidth), 0),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      editorMetrics.elidedText(texts.editor, Qt::ElideRight, editorWidth));
    painter->setFont(m_dateFont);
    // The date starts where the name's rectangle ends, so the separator follows the name directly.
    painter->drawText(editorRow.adjusted(editorWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      separator + texts.date);
    painter->restore();
}

QSize RecordCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The height is fixed and the width follows the row. The view measures the first row and uses
    // that height for every row.
    return QSize(option.rect.width(), cardHeight);
}

OptionsListView::ButtonPlacement cardOptionsButtonPlacement() {
    return [](const QRect& row) {
        const QRect card = RecordCard::cardRect(row);
        constexpr int size = OptionsListView::optionsButtonSize;
        // right() is inclusive, hence +1. For example, a card right edge of 781 gives x =
        // 781-20-40+1 = 722, so the button ends 20 points inside the card and its top meets the
        // kind row's top.
        return QRect(card.right() - insetRight - size + 1, card.top() + insetTop, size, size);
    };
}

OptionsListView* createCardListView(const QStringList& menuEntries) {
    auto* view = new OptionsListView(menuEntries, QColor::fromRgba(theme::white),
                                     QColor::fromRgba(theme::brown), QColor::fromRgba(theme::white));
    view->setButtonPlacement(cardOptionsButtonPlacement());
    // Spacing is zero because cardRect already leaves the space around each card.
    view->setSpacing(0);
    return view;
}

QString describeCard(const CardTexts& texts) {
    // The title is upper-cased and the editor and date use the same separator, so the spoken line
    // matches what is painted.
    return QStringList{texts.kindLine, texts.title.toUpper(), texts.editor + separator + texts.date}.join(
        QStringLiteral(", "));
}

} // namespace quillmere
