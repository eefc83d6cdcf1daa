/*
 * Builds the shared two-part page of the sign-in screens and the labels placed on it.
 * layOutSignInPage installs the picture and panel row on the given page and hands back the empty
 * centred column, and the caller fills it with createBrownLogo, createBrownText,
 * createRightsFooter and its own widgets.
 */
#include "components/general/sign_in_page.h"

#include "components/common/asset_images.h"
#include "components/general/cover_picture.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int pictureShare = 6;
constexpr int panelShare = 4;
constexpr int panelSideSpace = 50;
constexpr int logoSize = 120;
constexpr int footerPoints = 12;

// Colours a label through its palette's WindowText role.
void setTextColour(QLabel& label, QRgb colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label.setPalette(palette);
}
} // namespace

// The row's stretch factors 6 and 4 split the width. A 1000-point-wide page gives the picture 600
// and the panel 400, less nothing, since margins and spacing are zero.
QVBoxLayout& layOutSignInPage(QWidget& page) {
    auto* picture = new CoverPicture([] { return decodeAssetPicture(QStringLiteral("app-background.jpg")); });
    picture->setObjectName(QStringLiteral("backgroundPicture"));
    // With the Ignored policy the picture's own size hint has no weight, so only the 6 to 4 ratio
    // sets its size.
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("signInPanel"));
    // Ignored horizontally so the panel's contents cannot widen it past its share; Preferred
    // vertically so it keeps its height needs.
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Auto-fill makes the panel paint its Window colour, which is set to white just below.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, QColor::fromRgba(theme::white));
    panel->setPalette(white);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(panelSideSpace, 0, panelSideSpace, 0);
    // Equal stretches above and below the column keep it centred vertically at any height.
    panelLayout->addStretch();
    auto* column = new QVBoxLayout;
    // With zero spacing every gap in the column comes from the callers' addSpacing calls.
    column->setSpacing(0);
    panelLayout->addLayout(column);
    panelLayout->addStretch();

    // The row is installed on `page` itself, replacing nothing, so the page must not already have
    // a layout.
    auto* row = new QHBoxLayout(&page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(picture, pictureShare);
    row->addWidget(panel, panelShare);
    return *column;
}

QLabel* createBrownLogo() {
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAccessibleName(QStringLiteral("Quillmere"));
    // The label is fixed at the same 120 points as the pixmap, so the layout neither stretches nor
    // squeezes the logo.
    logo->setPixmap(svgPixmap(QStringLiteral("logo-brown.svg"), QSize(logoSize, logoSize)));
    logo->setFixedSize(logoSize, logoSize);
    return logo;
}

QLabel* createBrownText(const QString& text, int points, QFont::Weight weight, const QString& objectName) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme::font(points, weight));
    setTextColour(*label, theme::brown);
    return label;
}

QLabel* createRightsFooter() {
    auto* footer = new QLabel(QStringLiteral("© 2026 Quillmere. All rights reserved."));
    footer->setObjectName(QStringLiteral("rightsFooter"));
    footer->setTextFormat(Qt::PlainText);
    footer->setAlignment(Qt::AlignCenter);
    footer->setFont(theme::font(footerPoints));
    setTextColour(*footer, theme::secondaryText);
    return footer;
}

} // namespace quillmere
