#pragma once

#include "components/common/options_list_view.h"

#include <QStyledItemDelegate>
#include <functional>

namespace quillmere {

// What a card of the curricula, units and lessons lists shows, from top to bottom.
struct CardTexts {
    // "type > grade", "type > Unit 3", "type > Lesson 2"
    QString kindLine;
    // The record's name or title, shown in upper case.
    QString title;
    QString editor;
    QString date;
};

// The card of the curricula, units and lessons lists, painted: a rounded card (8 points of space around
// it, radius 10) on the application's brown or on a background of the list's own, holding the kind line,
// the title in upper case (40 points, bold; cut short with an ellipsis when it does not fit, the whole title
// staying in the row's text for assistive tools) and editor "  |  " date. The options button of each card
// on screen is placed by cardOptionsButtonPlacement().
class RecordCard final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY(RecordCard)

public:
    using TextsOf = std::function<CardTexts(const QModelIndex& index)>;
    // Paints the card's background into `card` (already clipped to the rounded shape).
    using BackgroundOf = std::function<void(QPainter& painter, const QRect& card, const QModelIndex& index)>;

    static constexpr int outerSpace = 8;
    static constexpr int horizontalMargin = 10;
    static constexpr int cornerRadius = 10;
    static constexpr int cardHeight = 236;

    explicit RecordCard(TextsOf textsOf, QObject* parent = nullptr);

    // Without one the card is filled with the application's brown.
    void setBackground(BackgroundOf background);

    // The card's rounded rectangle inside its row.
    static QRect cardRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TextsOf m_textsOf;
    BackgroundOf m_background;
    QFont m_kindFont;
    QFont m_titleFont;
    QFont m_editorFont;
    QFont m_dateFont;
};

// Where the options button of a card sits: at the right end of its first row.
OptionsListView::ButtonPlacement cardOptionsButtonPlacement();

// The options list of a card list: white menu with brown entries, white three-dot buttons on the cards.
OptionsListView* createCardListView(const QStringList& menuEntries);

// One line of text for assistive tools: the card's texts in reading order.
QString describeCard(const CardTexts& texts);

} // namespace quillmere
