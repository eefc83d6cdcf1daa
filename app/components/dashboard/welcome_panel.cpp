/*
 * Builds the dashboard's upper panel as two stacked rows: a greeting row (welcome text, the user's
 * name and a verse column) and a brown rounded band holding a calendar icon, the date and a white
 * clock box. The constructor builds both rows before the first `_getTime` call, because that call
 * writes into the date and clock labels the band creates. A one-second timer then calls
 * `_getTime`, which takes one reading from the current `ClockSource` and writes it into those
 * labels. `setClockSource` swaps the source that the next tick reads, and `resizeEvent` keeps the
 * verse column at a fixed share of the window's width.
 */
#include "components/dashboard/welcome_panel.h"

#include "components/common/asset_images.h"
#include "components/dashboard/rounded_box.h"
#include "components/dashboard/signed_in_user_entry.h"
#include "components/dashboard/styled_label.h"
#include "components/dashboard/verse_box.h"
#include "components/dashboard/verses.h"
#include "helpers/clock_texts.h"
#include "main/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int panelInset = 25;
constexpr int greetingInset = 20;
constexpr int greetingBottom = 40;
// This is a share of the top-level window's width, not the panel's: a 1000-pixel-wide window gives
// the verse column qRound(1000 * 0.4) = 400 pixels.
constexpr double verseShareOfWindow = 0.4;
constexpr int verseGap = 5;
constexpr int verseHeight = 55;
constexpr int bandRadius = 12;
constexpr int bandMarginVertical = 10;
constexpr int bandMarginHorizontal = 20;
constexpr int calendarIconSize = 50;
constexpr int calendarGap = 20;
constexpr int clockMinimumGap = 30;
constexpr int clockPadding = 25;
constexpr int clockGap = 5;
constexpr int tickMilliseconds = 1000;
} // namespace

WelcomePanel::WelcomePanel(QWidget* parent)
    : QWidget(parent)
    , m_now([] { return QDateTime::currentDateTime(); })
    , m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("welcomePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(panelInset, 0, panelInset, 0);
    column->setSpacing(0);
    column->addWidget(createGreetingRow());
    column->addWidget(createDateBand());

    // The texts are filled once here, so the date and clock are not blank during the first second
    // before the timer's first timeout.
    _getTime();
    m_timer->setObjectName(QStringLiteral("clockTimer"));
    m_timer->setInterval(tickMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &WelcomePanel::_getTime);
    m_timer->start();
}

void WelcomePanel::setClockSource(ClockSource now) {
    m_now = std::move(now);
}

QWidget* WelcomePanel::createGreetingRow() {
    const QColor brown = QColor::fromRgba(theme::brown);
    auto* greeting = new QWidget;
    auto* row = new QHBoxLayout(greeting);
    row->setContentsMargins(greetingInset, 0, greetingInset, greetingBottom);

    auto* nameColumn = new QVBoxLayout;
    nameColumn->addStretch();
    nameColumn->addWidget(createStyledLabel(QStringLiteral("Welcome back,"), 20, QFont::Normal, brown,
                                            QStringLiteral("welcomeBack")));
    // A user entry without a name gives an empty label rather than an error. The name is read only
    // here, so it does not follow later changes.
    nameColumn->addWidget(createStyledLabel(signedInUserEntry().name.value_or(QString()), 40, QFont::Bold,
                                            brown, QStringLiteral("userName")));
    nameColumn->addStretch();
    row->addLayout(nameColumn);
    row->addStretch();

    // The verse column is kept as a member so `resizeEvent` can set its width.
    m_verseColumn = new QWidget;
    auto* verseColumn = new QVBoxLayout(m_verseColumn);
    verseColumn->setContentsMargins(0, 0, 0, 0);
    verseColumn->setSpacing(verseGap);
    verseColumn->addWidget(createStyledLabel(QStringLiteral("Random verse for you,"), 20, QFont::Bold, brown,
                                             QStringLiteral("verseTitle")));
    auto* verse = new VerseBox(getRandomVerse(), brown);
    verse->setObjectName(QStringLiteral("verse"));
    verse->setFont(theme::font(15));
    verse->setFixedHeight(verseHeight);
    verseColumn->addWidget(verse);
    row->addWidget(m_verseColumn, 0, Qt::AlignVCenter);
    return greeting;
}

QWidget* WelcomePanel::createDateBand() {
    const QColor brown = QColor::fromRgba(theme::brown);
    const QColor white = QColor::fromRgba(theme::white);
    auto* band = new RoundedBox(brown, bandRadius);
    band->setObjectName(QStringLiteral("dateBand"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(bandMarginHorizontal, bandMarginVertical, bandMarginHorizontal,
                            bandMarginVertical);
    row->setSpacing(0);

    auto* calendar = new QLabel;
    calendar->setPixmap(
        svgPixmap(QStringLiteral("icons/calendar.svg"), QSize(calendarIconSize, calendarIconSize), white));
    row->addWidget(calendar);
    row->addSpacing(calendarGap);
    m_dateLine = createStyledLabel(QString(), 40, QFont::Normal, white, QStringLiteral("dateLine"));
    row->addWidget(m_dateLine);
    // The stretch pushes the clock box to the band's right edge. The fixed spacing after it keeps
    // at least 30 pixels between the date and the clock once the stretch has shrunk to nothing.
    row->addStretch();
    row->addSpacing(clockMinimumGap);

    auto* clock = new RoundedBox(white, bandRadius);
    clock->setObjectName(QStringLiteral("clockBox"));
    auto* clockRow = new QHBoxLayout(clock);
    clockRow->setContentsMargins(clockPadding, clockPadding, clockPadding, clockPadding);
    clockRow->setSpacing(clockGap);
    m_hourMinutes = createStyledLabel(QString(), 40, QFont::Normal, brown, QStringLiteral("hourMinutes"));
    m_amPM = createStyledLabel(QString(), 25, QFont::Normal, brown, QStringLiteral("amPM"));
    clockRow->addWidget(m_hourMinutes);
    // Bottom alignment sets the smaller AM/PM text on the baseline side of the larger
    // hour-and-minutes text, rather than centring it.
    clockRow->addWidget(m_amPM, 0, Qt::AlignBottom);
    row->addWidget(clock);
    return band;
}

void WelcomePanel::_getTime() {
    // One reading feeds all three labels, so the date and the time always come from the same
    // instant.
    const ClockTexts texts = ClockTexts::at(m_now());
    m_dateLine->setText(texts.dateLine());
    m_hourMinutes->setText(texts.hourMinutesString);
    m_amPM->setText(texts.amPMString);
}

void WelcomePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window's width is used instead of the panel's, so the verse column follows the whole
    // window even when the panel's insets take part of it.
    m_verseColumn->setFixedWidth(qRound(window()->width() * verseShareOfWindow));
}

} // namespace quillmere
