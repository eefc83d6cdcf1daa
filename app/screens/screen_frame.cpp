/*
 * Lays out every framed screen as a single horizontal row. The drawer is added in the constructor,
 * and the body is added later by setBody. Stretch factors 1 and 5 split the width into one sixth
 * and five sixths.
 */
#include "screens/screen_frame.h"

#include "components/general/header_widget.h"
#include "main/theme.h"

#include <QHBoxLayout>

namespace quillmere {

namespace {
constexpr int drawerShare = 1;
constexpr int bodyShare = 5;

// The two parts share the width by their stretch factors alone, whatever their contents ask for.
void takeShareOfWidthOnly(QWidget& part) {
    // The Ignored width policy makes the layout disregard size hints. On a 1200-pixel row with
    // stretches 1:5, the drawer gets 200 pixels and the body 1000.
    part.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
}
} // namespace

ScreenFrame::ScreenFrame(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this)) {
    // Auto-fill paints the palette's Window colour behind the children, which gives the white
    // page.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor::fromRgba(theme::white));
    setPalette(page);

    auto* drawer = new HeaderWidget(shell);
    takeShareOfWidthOnly(*drawer);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(drawer, drawerShare);
}

void ScreenFrame::setBody(QWidget* body) {
    // The drawer must be the only item so far. A second call would trip this assertion in debug
    // builds.
    Q_ASSERT(m_row->count() == 1);
    takeShareOfWidthOnly(*body);
    m_row->addWidget(body, bodyShare);
}

} // namespace quillmere
