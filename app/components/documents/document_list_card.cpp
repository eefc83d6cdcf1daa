/*
 * Paints the rows of the documents table and computes the column geometry that the table header
 * and the options-button placement also use. `documentColumns` splits a rectangle into six cells
 * by `documentColumnShares`. `documentCellTexts` and `documentStatusColour` turn a record into
 * cell text and a status colour, and the texts also feed the row description built in
 * documents_table. `DocumentListCard::paint` reads the record behind the index, shades selected or
 * hovered rows, and draws the five text cells, leaving the sixth free for the button the list
 * places there.
 */
#include "components/documents/document_list_card.h"

#include "components/common/record_list_model.h"
#include "main/theme.h"

#include <QPainter>
#include <numeric>

namespace quillmere {

namespace {
constexpr int textPoints = 14;
constexpr QRgb activeGreen = 0xFF4CAF50;
constexpr int cellPadding = 4;
} // namespace

std::array<QRect, 6> documentColumns(const QRect& row) {
    // With shares {3, 2, 2, 2, 2, 1}, the total is 12.
    const int totalShares = std::accumulate(documentColumnShares.begin(), documentColumnShares.end(), 0);
    std::array<QRect, 6> cells;
    int sharesBefore = 0;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        // Each edge is computed from the running sum of shares, so neighbouring cells share exact
        // edges and the last cell ends at the row's right edge. Example: in a 1000-pixel row,
        // column 0 spans 0 to 1000*3/12 = 250 and column 1 spans 250 to 1000*5/12 = 416.
        const int left = row.left() + row.width() * sharesBefore / totalShares;
        sharesBefore += documentColumnShares[column];
        const int right = row.left() + row.width() * sharesBefore / totalShares;
        cells[column] = QRect(left, row.top(), right - left, row.height());
    }
    return cells;
}

std::array<QString, 5> documentCellTexts(const Document& document, const EditorNames& editors) {
    // Example: the name "report" with the type "PDF" gives "report.pdf". A missing type leaves a
    // trailing "." and a missing status gives an empty cell.
    return {document.name.value_or(QString()) + QLatin1Char('.') +
                document.type.value_or(QString()).toLower(),
            editors.nameOf(document.lastUpdatedBy), document.lastUpdatedAt.value_or(QString()),
            document.docRefSubType.value_or(QString()), document.docStatus.value_or(QString()).toUpper()};
}

QColor documentStatusColour(const Document& document) {
    // A missing status compares unequal to "active", so it is drawn red.
    return QColor::fromRgba(document.docStatus == DocStatus::active ? activeGreen : theme::errorRed);
}

DocumentListCard::DocumentListCard(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_font(theme::font(textPoints))
    , m_boldFont(theme::font(textPoints, QFont::Bold)) {}

void DocumentListCard::setEditorNames(EditorNames editors) {
    m_editors = std::move(editors);
}

void DocumentListCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const Document& document = RecordListModel<Document>::recordAt(index);
    const QRect row =
        option.rect.adjusted(sideInset, qRound(verticalInset), -sideInset, -qRound(verticalInset));
    painter->save();
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        QColor shade = QColor::fromRgba(theme::brown);
        // A selected row gets a stronger tint (alpha 28) than a row under the mouse (alpha 14).
        shade.setAlpha(option.state & QStyle::State_Selected ? 28 : 14);
        painter->fillRect(row, shade);
    }
    // The dotted focus frame appears only on a row that is both focused and selected.
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected)) {
        painter->setPen(QPen(QColor::fromRgba(theme::brown), 1, Qt::DotLine));
        // Shrinking the rectangle by one pixel keeps the 1-pixel outline inside the shaded row.
        painter->drawRect(row.adjusted(0, 0, -1, -1));
    }

    const std::array<QString, 5> texts = documentCellTexts(document, m_editors);
    const std::array<QRect, 6> cells = documentColumns(row);
    const QColor brown = QColor::fromRgba(theme::brown);
    for (std::size_t column = 0; column < texts.size(); ++column) {
        painter->setFont(column == 0 ? m_boldFont : m_font);
        if (column == 4)
            painter->setPen(documentStatusColour(document));
        else
            painter->setPen(brown);
        const QRect cell = cells[column].adjusted(cellPadding, 0, -cellPadding, 0);
        // A text that is wider than its padded cell is cut at the right with an ellipsis rather
        // than overflowing into the next column.
        const QString shown = painter->fontMetrics().elidedText(texts[column], Qt::ElideRight, cell.width());
        painter->drawText(cell, Qt::AlignCenter, shown);
    }
    // Restoring the painter hands the view back its pen and font unchanged after this row's
    // changes.
    painter->restore();
}

QSize DocumentListCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Every row has the same fixed height, whatever its content.
    return QSize(option.rect.width(), rowHeight);
}

} // namespace quillmere
