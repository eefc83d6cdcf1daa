/*
 * A list view that lays out its rows itself, taking every row to be as high as row 0, and keeps a
 * three-dot options button over each row on screen. Scrolling, resizing, inserting rows and
 * resetting all lead to placeOptionButtons, which reuses a pool of buttons in m_buttons, with
 * their rows in the parallel m_buttonRows. A button click, the context menu, the menu key or
 * Shift+F10 opens a menu of the given entries, and the chosen entry is emitted as
 * optionChosen(row, entry) after the menu closes. A wheel or a left-button drag past the top, or
 * F5, emits refreshRequested.
 */
#include "components/common/options_list_view.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QItemSelectionRange>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace quillmere {

namespace {
const QString showOptionsText = QStringLiteral("Show Options");
// How far a drag or wheel past the top must go before it counts as a pull.
constexpr int pullDistance = 60;
// One standard wheel notch reports 120 in angleDelta; upward deltas at the top add up until they
// reach it.
constexpr int wheelNotch = 120;
constexpr int dotsIconSize = 24;
constexpr qreal dotRadius = 2.2;

QIcon verticalDotsIcon(const QColor& colour) {
    QPixmap pixmap(dotsIconSize * 2, dotsIconSize * 2);
    // The pixmap is drawn at double size with a device pixel ratio of 2, so the 24-point icon
    // stays sharp on high-density screens.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Three dots at y 6, 12 and 18 within the 24-point icon, centred at x 12.
    for (const qreal y : {6.0, 12.0, 18.0})
        painter.drawEllipse(QPointF(dotsIconSize / 2.0, y), dotRadius, dotRadius);
    return QIcon(pixmap);
}
} // namespace

OptionsListView::OptionsListView(QStringList menuEntries, QColor menuBackground, QColor menuText,
                                 QColor buttonColour, QWidget* parent)
    : QListView(parent)
    , m_entries(std::move(menuEntries))
    , m_menuBackground(std::move(menuBackground))
    , m_menuText(std::move(menuText))
    , m_buttonColour(std::move(buttonColour))
    , m_dotsIcon(verticalDotsIcon(m_buttonColour)) {
    // Rows of one height let the view lay out any number of rows at the cost of a screenful.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // By default the button is a square of optionsButtonSize flush with the row's right edge and
    // centred on it vertically.
    m_placement = [](const QRect& row) {
        return QRect(row.right() - optionsButtonSize, row.center().y() - optionsButtonSize / 2,
                     optionsButtonSize, optionsButtonSize);
    };
}

void OptionsListView::setButtonPlacement(ButtonPlacement placement) {
    m_placement = std::move(placement);
    // Buttons already shown move to the new placement at once.
    placeOptionButtons();
}

void OptionsListView::openOptions(int row) {
    // A missing model or an out-of-range row opens nothing.
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // The row's own visible button is preferred, so the menu drops down below it; otherwise the
    // menu opens at the row's top-right corner.
    for (std::size_t index = 0; index < m_buttonRows.size(); ++index) {
        if (m_buttonRows[index] == row && m_buttons[index]->isVisible()) {
            QToolButton* button = m_buttons[index];
            openMenuAt(row, button->mapToGlobal(QPoint(0, button->height())));
            return;
        }
    }
    const QRect rowRect = visualRect(model()->index(row, 0));
    openMenuAt(row, viewport()->mapToGlobal(rowRect.topRight()));
}

std::vector<QToolButton*> OptionsListView::visibleOptionButtons() const {
    std::vector<QToolButton*> visible;
    for (QToolButton* button : m_buttons) {
        // isHidden rather than isVisible, so buttons still count while the view itself is not
        // shown.
        if (!button->isHidden())
            visible.push_back(button);
    }
    return visible;
}

void OptionsListView::openMenuAt(int row, const QPoint& globalPosition) {
    // WA_DeleteOnClose frees each menu when it closes, so creating a new menu for every opening
    // does not pile them up.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("optionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; border: none; }"
                                       "QMenu::item { min-height: %3px; padding: 0 24px; }"
                                       "QMenu::item:selected { background: %4; }")
                            .arg(m_menuBackground.name(QColor::HexArgb), m_menuText.name(QColor::HexArgb))
                            .arg(menuEntryHeight - 4)
                            .arg(m_menuBackground.lighter(140).name(QColor::HexArgb)));
    for (qsizetype entry = 0; entry < m_entries.size(); ++entry) {
        QAction* action = menu->addAction(m_entries[entry]);
        // row and entry are captured by value when the menu is built, so the menu keeps naming the
        // row it was opened for.
        connect(action, &QAction::triggered, this, [this, row, entry = int(entry)] {
            // The menu closes first; what the entry starts happens on the next turn of the event loop.
            QTimer::singleShot(0, this, [this, row, entry] { emit optionChosen(row, entry); });
        });
    }
    menu->popup(globalPosition);
}

void OptionsListView::contextMenuEvent(QContextMenuEvent* event) {
    int row = -1;
    // A mouse request uses the row under the pointer; a keyboard request uses the current row.
    if (event->reason() == QContextMenuEvent::Mouse) {
        row = indexAt(event->pos()).row();
    } else {
        row = currentIndex().row();
    }
    // With no row under the pointer, or no current row, no menu opens.
    if (row < 0)
        return;
    // The row becomes current, so the menu belongs to the highlighted row.
    setCurrentIndex(model()->index(row, 0));
    if (event->reason() == QContextMenuEvent::Mouse)
        openMenuAt(row, event->globalPos());
    else
        openOptions(row);
}

void OptionsListView::keyPressEvent(QKeyEvent* event) {
    // F5 is handled here and never reaches QListView's own key handling.
    if (event->key() == Qt::Key_F5) {
        emit refreshRequested();
        return;
    }
    // The menu key and Shift+F10 open the current row's options, whether or not the window system turns
    // them into a context-menu event.
    if ((event->key() == Qt::Key_Menu ||
         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) &&
        currentIndex().isValid()) {
        openOptions(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

bool OptionsListView::atTop() const {
    return verticalScrollBar()->value() == verticalScrollBar()->minimum();
}

void OptionsListView::wheelEvent(QWheelEvent* event) {
    // Only upward wheel movement at the top counts; any other wheel event resets the sum and
    // scrolls normally.
    if (atTop() && event->angleDelta().y() > 0) {
        m_wheelPull += event->angleDelta().y();
        // For example, a fine-grained wheel sending 40 per event needs three events to reach 120.
        if (m_wheelPull >= wheelNotch) {
            m_wheelPull = 0;
            emit refreshRequested();
        }
        // Accepting the event keeps it from reaching a parent scroll area.
        event->accept();
        return;
    }
    m_wheelPull = 0;
    QListView::wheelEvent(event);
}

void OptionsListView::mousePressEvent(QMouseEvent* event) {
    // A drag counts as a pull only if it starts with the left button while the list is at the top;
    // -1 marks no pull.
    m_pullStartY = event->button() == Qt::LeftButton && atTop() ? event->position().toPoint().y() : -1;
    // m_pullReported limits each press to one refresh, however far the drag goes.
    m_pullReported = false;
    QListView::mousePressEvent(event);
}

void OptionsListView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pullStartY >= 0 && !m_pullReported && (event->buttons() & Qt::LeftButton) &&
        event->position().toPoint().y() - m_pullStartY >= pullDistance) {
        m_pullReported = true;
        emit refreshRequested();
        // The move that triggers the pull is not passed on, so it does not also act as an ordinary
        // drag.
        return;
    }
    QListView::mouseMoveEvent(event);
}

void OptionsListView::resizeEvent(QResizeEvent* event) {
    // QListView's own resize handling is skipped; the base class and then the custom
    // updateGeometries set the scroll ranges from the uniform row height.
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
    viewport()->update();
}

void OptionsListView::scrollContentsBy(int dx, int dy) {
    // The viewport pixels are scrolled, and then the buttons are placed again, since different
    // rows may now be on screen.
    viewport()->scroll(dx, dy);
    placeOptionButtons();
}

void OptionsListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QListView::rowsInserted(parent, start, end);
    // Placement is deferred to the next turn of the event loop, once the insertion has been
    // handled.
    QTimer::singleShot(0, this, &OptionsListView::placeOptionButtons);
}

void OptionsListView::reset() {
    QListView::reset();
    QTimer::singleShot(0, this, &OptionsListView::placeOptionButtons);
}

void OptionsListView::updateGeometries() {
    QAbstractItemView::updateGeometries();
    QScrollBar* bar = verticalScrollBar();
    const int viewportHeight = viewport()->height();
    // The product is 64-bit, so a large row count times the height cannot overflow before
    // clamping: 1000 rows of 40 in a 600-high viewport give a range of 0 to 39400.
    const qint64 contentHeight = qint64(rowCount()) * rowHeight();
    bar->setRange(
        0, int(std::clamp<qint64>(contentHeight - viewportHeight, 0, std::numeric_limits<int>::max())));
    bar->setPageStep(viewportHeight);
    // An arrow step scrolls a third of a row, at least 1 pixel.
    bar->setSingleStep(std::max(1, rowHeight() / 3));
    // There is no horizontal scrolling, because rows always span the viewport width.
    horizontalScrollBar()->setRange(0, 0);
    placeOptionButtons();
}

int OptionsListView::rowCount() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int OptionsListView::rowHeight() const {
    // The height is measured once and cached until doItemsLayout clears it.
    if (m_rowHeight > 0)
        return m_rowHeight;
    // With no rows or no delegate the height is 1, so divisions by it stay defined.
    if (rowCount() == 0 || !itemDelegate())
        return 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, viewport()->width(), 0);
    // Row 0's size hint at the viewport width stands for every row, and is never less than 1.
    m_rowHeight = std::max(1, itemDelegate()->sizeHint(option, model()->index(0, 0, rootIndex())).height());
    return m_rowHeight;
}

void OptionsListView::doItemsLayout() {
    // The rows may have changed: the height is measured again on first use.
    m_rowHeight = 0;
    QAbstractItemView::doItemsLayout();
    viewport()->update();
}

QRect OptionsListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model())
        return {};
    // Rows stack from 0 at row × height, shifted up by the scroll position: row 5 at height 40,
    // scrolled by 120, starts at y 80.
    return QRect(0, index.row() * rowHeight() - verticalOffset(), viewport()->width(), rowHeight());
}

QModelIndex OptionsListView::indexAt(const QPoint& point) const {
    // Points left or right of the viewport hit no row.
    if (point.x() < 0 || point.x() >= viewport()->width())
        return {};
    // The content y is 64-bit: a point at y 30, scrolled by 100, with a height of 40, is at y 130,
    // which is row 3.
    const qint64 y = qint64(point.y()) + verticalOffset();
    if (y < 0)
        return {};
    const qint64 row = y / rowHeight();
    return row < rowCount() ? model()->index(int(row), 0, rootIndex()) : QModelIndex();
}

void OptionsListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid())
        return;
    const int top = index.row() * rowHeight();
    const int bottom = top + rowHeight();
    const int viewportHeight = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    switch (hint) {
    case PositionAtTop:
        // The scroll bar clamps values to its range, so rows near the end cannot be scrolled past
        // it.
        bar->setValue(top);
        break;
    case PositionAtBottom:
        bar->setValue(bottom - viewportHeight);
        break;
    case PositionAtCenter:
        // Centres the row: with a viewport of 400 and a height of 40, a row top of 800 gives a
        // value of 620.
        bar->setValue(top - (viewportHeight - rowHeight()) / 2);
        break;
    case EnsureVisible:
        // EnsureVisible scrolls only as far as needed, aligning the row's top if it is above the
        // view and its bottom if it is below.
        if (top < bar->value())
            bar->setValue(top);
        else if (bottom > bar->value() + viewportHeight)
            bar->setValue(bottom - viewportHeight);
        break;
    }
}

QModelIndex OptionsListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int rows = rowCount();
    if (rows == 0)
        return {};
    // With no current row, -1 makes Down or Next land on row 0, and Up or PageUp clamp to row 0.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    // A page is the number of whole rows the viewport shows, at least 1.
    const int rowsPerPage = std::max(1, viewport()->height() / rowHeight());
    int row = current;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row = current - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = current + 1;
        break;
    case MovePageUp:
        row = current - rowsPerPage;
        break;
    case MovePageDown:
        row = current + rowsPerPage;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        // Left and right keep the current row, since a single column has nowhere to go.
        return currentIndex();
    }
    // Clamping keeps moves in range: PageDown from row 8 of 10, with 5 rows per page, lands on row
    // 9.
    return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

int OptionsListView::horizontalOffset() const {
    return 0;
}

int OptionsListView::verticalOffset() const {
    return verticalScrollBar()->value();
}

bool OptionsListView::isIndexHidden(const QModelIndex&) const {
    return false;
}

void OptionsListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    // Only the rectangle's top and bottom matter, because rows span the whole width.
    const QModelIndex first = indexAt(QPoint(0, rect.normalized().top()));
    const QModelIndex last = indexAt(QPoint(0, rect.normalized().bottom()));
    // A rectangle entirely off the rows sends an empty selection with the same command.
    if (!first.isValid() && !last.isValid()) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    // An end that falls outside the rows is widened to the first or last row.
    const QModelIndex from = first.isValid() ? first : model()->index(0, 0, rootIndex());
    const QModelIndex to = last.isValid() ? last : model()->index(rowCount() - 1, 0, rootIndex());
    selectionModel()->select(QItemSelection(from, to), command);
}

QRegion OptionsListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        const QRect top = visualRect(model()->index(range.top(), 0, rootIndex()));
        const QRect bottom = visualRect(model()->index(range.bottom(), 0, rootIndex()));
        // Each range covers its first through last row, cut to what is on screen.
        region += top.united(bottom).intersected(viewport()->rect());
    }
    return region;
}

void OptionsListView::paintEvent(QPaintEvent* event) {
    if (!model() || !itemDelegate())
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    // Painting starts at the row under the top of the dirty area and stops at the first row that
    // begins below it.
    const QModelIndex top = indexAt(QPoint(0, area.top()));
    if (!top.isValid())
        return;
    const QModelIndex current = currentIndex();
    // Hover comes from the cursor's current position, not from any event.
    const QModelIndex hover = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
    const int rows = rowCount();
    for (int row = top.row(); row < rows; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        if (option.rect.top() > area.bottom())
            break;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        if (index == hover && underMouse())
            option.state |= QStyle::State_MouseOver;
        itemDelegate()->paint(&painter, option, index);
    }
}

QSize OptionsListView::viewportSizeHint() const {
    // The size hint is the full height of all rows, for layouts that fit the view to its content.
    return QSize(viewport()->width(), rowCount() * rowHeight());
}

QToolButton* OptionsListView::createOptionsButton() {
    // Buttons are children of the viewport, so they scroll and clip with the rows.
    auto* button = new QToolButton(viewport());
    button->setObjectName(QStringLiteral("showOptions"));
    button->setToolTip(showOptionsText);
    button->setAccessibleName(showOptionsText);
    button->setIcon(m_dotsIcon);
    button->setIconSize(QSize(dotsIconSize, dotsIconSize));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    // Each button keeps its slot index, not a row; the row is looked up in m_buttonRows when it is
    // clicked.
    const std::size_t slot = m_buttons.size();
    connect(button, &QToolButton::clicked, this, [this, slot] {
        // The slot's entry in m_buttonRows is pushed only after this function returns, hence the
        // bounds check.
        if (slot < m_buttonRows.size())
            openOptions(m_buttonRows[slot]);
    });
    return button;
}

void OptionsListView::placeOptionButtons() {
    const int rows = rowCount();
    const int viewportHeight = viewport()->height();
    int first = -1;
    int last = -1;
    // Only the rows on screen get a button, worked out by arithmetic so that a viewport not laid out yet
    // never asks for one per row.
    if (rows > 0 && viewportHeight > 0 && viewport()->width() > 0) {
        // For example, an offset of 100, a height of 40 and a viewport of 200 give first row 2 and
        // last row (100 + 199) / 40 = 7, so 6 buttons.
        first = std::min(rows - 1, verticalOffset() / rowHeight());
        last = std::min(rows - 1, (verticalOffset() + viewportHeight - 1) / rowHeight());
    }
    const std::size_t needed = first < 0 ? 0 : std::size_t(last - first + 1);
    // The pool only grows; spare buttons are hidden, not deleted.
    while (m_buttons.size() < needed) {
        m_buttons.push_back(createOptionsButton());
        m_buttonRows.push_back(-1);
    }
    for (std::size_t slot = 0; slot < m_buttons.size(); ++slot) {
        QToolButton* button = m_buttons[slot];
        if (slot >= needed) {
            // Spare slots get row -1 and are hidden, so openOptions passes them over.
            m_buttonRows[slot] = -1;
            button->hide();
            continue;
        }
        const int row = first + int(slot);
        m_buttonRows[slot] = row;
        // Each button is placed by m_placement from its row's rectangle.
        button->setGeometry(m_placement(visualRect(model()->index(row, 0))));
        button->show();
    }
}

} // namespace quillmere
