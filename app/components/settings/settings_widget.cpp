/*
 * Stacks the settings head band over a scroll area whose page centres the account form between two
 * stretches, with a 25 px margin all round.
 */
#include "components/settings/settings_widget.h"

#include "components/settings/settings_form_widget.h"
#include "components/settings/settings_head_widget.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int formMargin = 25;
} // namespace

SettingsWidget::SettingsWidget(Shell& shell, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("settingsBody"));

    auto* page = new QWidget;
    auto* centred = new QHBoxLayout(page);
    centred->setContentsMargins(formMargin, formMargin, formMargin, formMargin);
    centred->addStretch();
    // With stretch 100, the form takes the spare width until its own maximum width stops it; the
    // two spacers then share the rest, which centres it.
    centred->addWidget(new SettingsFormWidget(shell), 100, Qt::AlignVCenter);
    centred->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page is resized to the viewport width, so with the horizontal bar off, only vertical
    // scrolling happens.
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SettingsHeadWidget(shell));
    // Stretch 1 gives all extra height to the scroll area, so the head band keeps its natural
    // height.
    column->addWidget(scroll, 1);
}

} // namespace quillmere
