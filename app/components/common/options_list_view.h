#pragma once

#include <QColor>
#include <QIcon>
#include <QItemSelection>
#include <QListView>
#include <QStringList>
#include <functional>
#include <vector>

class QToolButton;

namespace quillmere {

// A lazily drawn list (a model and a painting delegate, rows of one height) whose every row offers the same
// options menu: through the options button of each row on screen (a real button, reachable with Tab and
// named "Show Options" for assistive tools), a right click on the row, or the menu key on the current row.
// It is always scrollable; a pull past the top (dragging or wheeling) and F5 ask for a refresh.
class OptionsListView final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY(OptionsListView)

public:
    static constexpr int optionsButtonSize = 40;
    static constexpr int menuEntryHeight = 48;

    // Where the options button of a row sits, given the row's rectangle in the viewport.
    using ButtonPlacement = std::function<QRect(const QRect& row)>;

    OptionsListView(QStringList menuEntries, QColor menuBackground, QColor menuText, QColor buttonColour,
                    QWidget* parent = nullptr);

    void setButtonPlacement(ButtonPlacement placement);
    // Opens the options menu of `row` below its button (or below the row's top when it has none on screen).
    void openOptions(int row);
    // The options buttons of the rows on screen, in row order (tests and assistive tools).
    std::vector<QToolButton*> visibleOptionButtons() const;

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // An entry of a row's menu was chosen; emitted on the next turn of the event loop, after the menu has
    // closed.
    void optionChosen(int row, int entry);
    // A pull past the top, or F5.
    void refreshRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void reset() override;
    void updateGeometries() override;

    // Rows of one height laid out by arithmetic: the list view's own layout keeps a position per row, which
    // tens of thousands of rows would pay for in memory. The row height is the delegate's for the first row.
    void doItemsLayout() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void paintEvent(QPaintEvent* event) override;
    QSize viewportSizeHint() const override;

private:
    void placeOptionButtons();
    QToolButton* createOptionsButton();
    void openMenuAt(int row, const QPoint& globalPosition);
    bool atTop() const;
    int rowCount() const;
    int rowHeight() const;

    QStringList m_entries;
    QColor m_menuBackground;
    QColor m_menuText;
    QColor m_buttonColour;
    QIcon m_dotsIcon;
    ButtonPlacement m_placement;
    std::vector<QToolButton*> m_buttons;
    std::vector<int> m_buttonRows;
    int m_pullStartY = -1;
    bool m_pullReported = false;
    int m_wheelPull = 0;
    // 0 until measured.
    mutable int m_rowHeight = 0;
};

} // namespace quillmere
