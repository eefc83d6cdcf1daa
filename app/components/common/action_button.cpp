/*
 * Factory functions that build the styled push buttons of the content screens. They use theme
 * colours, fonts and asset icons. Each button is created without a parent, so the caller takes
 * ownership, for example by placing it in a layout.
 */
#include "components/common/action_button.h"

#include "components/common/asset_images.h"
#include "main/theme.h"

namespace quillmere {

namespace {
constexpr int textPoints = 14;
constexpr int iconSize = 20;
constexpr int buttonHeight = 44;
constexpr int iconButtonSize = 40;
} // namespace

QPushButton* createActionButton(const QString& text, const QString& iconName, ButtonLook look,
                                const QString& objectName) {
    // The two looks swap their colours: Brown is a brown fill with white ink, and White is a white
    // fill with brown ink.
    const QColor brown = QColor::fromRgba(theme::brown);
    const QColor white = QColor::fromRgba(theme::white);
    const QColor& fill = look == ButtonLook::Brown ? brown : white;
    const QColor& ink = look == ButtonLook::Brown ? white : brown;

    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setFont(theme::font(textPoints, QFont::Medium));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setMinimumHeight(buttonHeight);
    if (!iconName.isEmpty()) {
        // The icon is tinted with the ink colour so that it matches the text.
        button->setIcon(QIcon(svgPixmap(iconName, QSize(iconSize, iconSize), ink)));
        button->setIconSize(QSize(iconSize, iconSize));
    }
    // For the Brown look the border has the same colour as the fill. Hover shows a slightly
    // changed fill, computed with QColor::lighter; a factor below 100 darkens the colour. Focus
    // swaps the border for a 2 px primaryBrown one, which marks keyboard focus.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                         " border-radius: 8px; padding: 0 18px; }"
                                         "QPushButton:hover { background: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; }")
                              .arg(fill.name(), ink.name(),
                                   look == ButtonLook::Brown ? brown.name() : "#d7cfcc",
                                   fill.lighter(look == ButtonLook::Brown ? 130 : 97).name(),
                                   QColor::fromRgba(theme::primaryBrown).name()));
    return button;
}

// The button has no text, so the tooltip also serves as its accessible name. The icon is drawn at
// 24 px inside a fixed 40 px square.
QPushButton* createIconButton(const QString& iconName, const QString& tooltip, const QColor& colour,
                              const QString& objectName) {
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFlat(true);
    button->setFixedSize(iconButtonSize, iconButtonSize);
    button->setIcon(QIcon(svgPixmap(iconName, QSize(iconSize + 4, iconSize + 4), colour)));
    button->setIconSize(QSize(iconSize + 4, iconSize + 4));
    return button;
}

} // namespace quillmere
