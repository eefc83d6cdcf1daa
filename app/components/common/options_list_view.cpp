#include "components/common/options_list_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace quillmere {

namespace {
const QString showOptionsText = QStringLiteral("Show Options");
// How far a drag or wheel past the top must go before it counts as a pull.
constexpr int pullDistance = 60;
constexpr int wheelNotch = 120;
constexpr int dotsIconSize = 24;
constexpr qreal dotRadius = 2.2;

QIcon verticalDotsIcon(const QColor& colour) {
    QPixmap pixmap(dotsIconSize * 2, dotsIconSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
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
    , m_buttonColour(std::move(buttonColour)) {
    // Rows of one height let the view lay out any number of rows at the cost of a screenful.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    m_placement = [](const QRect& row) {
        return QRect(row.right() - optionsButtonSize, row.center().y() - optionsButtonSize / 2,
                     optionsButtonSize, optionsButtonSize);
    };
}

void OptionsListView::setButtonPlacement(ButtonPlacement placement) {
    m_placement = std::move(placement);
    placeOptionButtons();
}

void OptionsListView::openOptions(int row) {
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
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
        if (!button->isHidden())
            visible.push_back(button);
    }
    return visible;
}

void OptionsListView::openMenuAt(int row, const QPoint& globalPosition) {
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
        connect(action, &QAction::triggered, this, [this, row, entry = int(entry)] {
            // The menu closes first; what the entry starts happens on the next turn of the event loop.
            QTimer::singleShot(0, this, [this, row, entry] { emit optionChosen(row, entry); });
        });
    }
    menu->popup(globalPosition);
}

void OptionsListView::contextMenuEvent(QContextMenuEvent* event) {
    int row = -1;
    if (event->reason() == QContextMenuEvent::Mouse) {
        row = indexAt(event->pos()).row();
    } else {
        row = currentIndex().row();
    }
    if (row < 0)
        return;
    setCurrentIndex(model()->index(row, 0));
    if (event->reason() == QContextMenuEvent::Mouse)
        openMenuAt(row, event->globalPos());
    else
        openOptions(row);
}

void OptionsListView::keyPressEvent(QKeyEvent* event) {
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
    if (atTop() && event->angleDelta().y() > 0) {
        m_wheelPull += event->angleDelta().y();
        if (m_wheelPull >= wheelNotch) {
            m_wheelPull = 0;
            emit refreshRequested();
        }
        event->accept();
        return;
    }
    m_wheelPull = 0;
    QListView::wheelEvent(event);
}

void OptionsListView::mousePressEvent(QMouseEvent* event) {
    m_pullStartY = event->button() == Qt::LeftButton && atTop() ? event->position().toPoint().y() : -1;
    m_pullReported = false;
    QListView::mousePressEvent(event);
}

void OptionsListView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pullStartY >= 0 && !m_pullReported && (event->buttons() & Qt::LeftButton) &&
        event->position().toPoint().y() - m_pullStartY >= pullDistance) {
        m_pullReported = true;
        emit refreshRequested();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void OptionsListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    placeOptionButtons();
}

void OptionsListView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    placeOptionButtons();
}

void OptionsListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QListView::rowsInserted(parent, start, end);
    QTimer::singleShot(0, this, &OptionsListView::placeOptionButtons);
}

void OptionsListView::reset() {
    QListView::reset();
    QTimer::singleShot(0, this, &OptionsListView::placeOptionButtons);
}

void OptionsListView::updateGeometries() {
    QListView::updateGeometries();
    placeOptionButtons();
}

QToolButton* OptionsListView::createOptionsButton() {
    auto* button = new QToolButton(viewport());
    button->setObjectName(QStringLiteral("showOptions"));
    button->setToolTip(showOptionsText);
    button->setAccessibleName(showOptionsText);
    button->setIcon(verticalDotsIcon(m_buttonColour));
    button->setIconSize(QSize(dotsIconSize, dotsIconSize));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    const std::size_t slot = m_buttons.size();
    connect(button, &QToolButton::clicked, this, [this, slot] {
        if (slot < m_buttonRows.size())
            openOptions(m_buttonRows[slot]);
    });
    return button;
}

void OptionsListView::placeOptionButtons() {
    const int rows = model() ? model()->rowCount() : 0;
    int first = -1;
    int last = -1;
    if (rows > 0) {
        const QRect area = viewport()->rect();
        const QModelIndex top = indexAt(QPoint(area.center().x(), area.top()));
        const QModelIndex bottom = indexAt(QPoint(area.center().x(), area.bottom()));
        first = top.isValid() ? top.row() : 0;
        last = bottom.isValid() ? bottom.row() : rows - 1;
    }
    const std::size_t needed = first < 0 ? 0 : std::size_t(last - first + 1);
    while (m_buttons.size() < needed) {
        m_buttons.push_back(createOptionsButton());
        m_buttonRows.push_back(-1);
    }
    for (std::size_t slot = 0; slot < m_buttons.size(); ++slot) {
        QToolButton* button = m_buttons[slot];
        if (slot >= needed) {
            m_buttonRows[slot] = -1;
            button->hide();
            continue;
        }
        const int row = first + int(slot);
        m_buttonRows[slot] = row;
        button->setGeometry(m_placement(visualRect(model()->index(row, 0))));
        button->show();
    }
}

} // namespace quillmere
