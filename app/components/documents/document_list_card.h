#pragma once

#include "components/common/editor_names.h"
#include "models/document_model.h"

#include <QStyledItemDelegate>
#include <array>

namespace quillmere {

// The columns of the documents table, as shares of its width: name, editor, date, sub-type, status, options.
inline constexpr std::array<int, 6> documentColumnShares{3, 2, 2, 2, 2, 1};

// The six cells of a row in `row`'s width, in the column shares of the table.
std::array<QRect, 6> documentColumns(const QRect& row);

// The cell texts of a row: name "." type in lower case, editor, date, sub-type as stored, status in upper
// case.
std::array<QString, 5> documentCellTexts(const Document& document, const EditorNames& editors);

// The colour of the status cell: green for "active", red for anything else.
QColor documentStatusColour(const Document& document);

// One row of the documents table, painted: the five text cells (the status green for "active", red
// otherwise); the sixth column holds the row's options button, which the list places.
class DocumentListCard final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY(DocumentListCard)

public:
    static constexpr int rowHeight = 53;
    // The row's inset inside the list (left and right, and above and below).
    static constexpr int sideInset = 20;
    static constexpr qreal verticalInset = 2.5;

    explicit DocumentListCard(QObject* parent = nullptr);

    // Names the editors from the users directory, read when the rows were loaded.
    void setEditorNames(EditorNames editors);
    const EditorNames& editorNames() const { return m_editors; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    EditorNames m_editors;
    QFont m_font;
    QFont m_boldFont;
};

} // namespace quillmere
