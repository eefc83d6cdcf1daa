/*
 * Builds one outlined editor, a QLineEdit or a QPlainTextEdit chosen by Lines, above a hidden red
 * error label, and forwards the editor's text changes as textChanged. The wrapping editor has no
 * scroll bar. Instead, fitWrappingHeight resizes it on each text change and on each resize seen
 * through the event filter. validate passes the current text to the validator and shows the
 * message both in the label and as the editor's accessible description.
 */
#include "components/common/form_field.h"

#include "main/theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

namespace quillmere {

namespace {
// The hint is 13 points; the typed text takes the same size so the two line up.
constexpr int textPoints = 13;
constexpr int errorPoints = 12;
constexpr int lineHeight = 48;
constexpr int innerPadding = 10;

const QString outlineStyle =
    QStringLiteral("border: 1px solid black; border-radius: 4px; padding: 0 %1px; background: white;");
} // namespace

FormField::FormField(const QString& hint, Lines lines, int minimumHeight, QWidget* parent)
    : QWidget(parent)
    , m_minimumHeight(minimumHeight)
    , m_error(new QLabel) {
    QWidget* editor = nullptr;
    if (lines == Lines::Single) {
        m_line = new QLineEdit;
        m_line->setPlaceholderText(hint);
        // A single line is never shorter than 48, however small minimumHeight is.
        m_line->setMinimumHeight(std::max(lineHeight, minimumHeight));
        m_line->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(outlineStyle.arg(innerPadding)));
        connect(m_line, &QLineEdit::textChanged, this, &FormField::textChanged);
        editor = m_line;
    } else {
        m_wrapping = new QPlainTextEdit;
        m_wrapping->setPlaceholderText(hint);
        // Tab moves on to the next control, as in every other field.
        m_wrapping->setTabChangesFocus(true);
        m_wrapping->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_wrapping->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_wrapping->setStyleSheet(
            QStringLiteral("QPlainTextEdit { %1 }").arg(outlineStyle.arg(innerPadding / 2)));
        // The height is refitted before the signal, so listeners see the new size.
        connect(m_wrapping, &QPlainTextEdit::textChanged, this, [this] {
            fitWrappingHeight();
            emit textChanged();
        });
        // A width change re-wraps the text, so resize events must refit the height as well.
        m_wrapping->installEventFilter(this);
        editor = m_wrapping;
    }
    editor->setObjectName(QStringLiteral("input"));
    editor->setFont(theme::font(textPoints));
    editor->setAccessibleName(hint);
    QPalette hintPalette = editor->palette();
    hintPalette.setColor(QPalette::PlaceholderText, QColor::fromRgba(theme::secondaryText));
    editor->setPalette(hintPalette);
    // Focusing the field focuses the editor, so focus calls and the tab order reach the text.
    setFocusProxy(editor);

    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setFont(theme::font(errorPoints));
    // Plain text keeps validator messages from being read as rich text.
    m_error->setTextFormat(Qt::PlainText);
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, QColor::fromRgba(theme::errorRed));
    m_error->setPalette(red);
    m_error->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(editor);
    column->addWidget(m_error);
    // Fitting once here makes a new wrapping field start at its computed height rather than at the
    // editor's default.
    if (m_wrapping)
        fitWrappingHeight();
}

QString FormField::text() const {
    // Exactly one of m_line and m_wrapping is set, as fixed by the constructor.
    return m_line ? m_line->text() : m_wrapping->toPlainText();
}

void FormField::setText(const QString& text) {
    if (m_line)
        m_line->setText(text);
    else
        m_wrapping->setPlainText(text);
}

void FormField::setValidator(FieldValidator validator) {
    m_validator = std::move(validator);
}

bool FormField::validate() {
    // With no validator there is no message, so the field passes.
    const std::optional<QString> message = m_validator ? m_validator(text()) : std::nullopt;
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    // The accessible description carries the message so assistive tools can report it; an empty
    // message clears it.
    editor()->setAccessibleDescription(message.value_or(QString()));
    return !message;
}

QString FormField::errorText() const {
    return m_error->isHidden() ? QString() : m_error->text();
}

QWidget* FormField::editor() const {
    return m_line ? static_cast<QWidget*>(m_line) : m_wrapping;
}

bool FormField::eventFilter(QObject* watched, QEvent* event) {
    // A resize of the wrapping editor changes how many lines the text takes.
    if (watched == m_wrapping && event->type() == QEvent::Resize)
        fitWrappingHeight();
    return QWidget::eventFilter(watched, event);
}

void FormField::fitWrappingHeight() {
    // The document lays the text out at the editor's width; the editor grows to show all of it.
    const QSizeF documentSize = m_wrapping->document()->size();
    const QFontMetrics metrics(m_wrapping->font());
    // The plain-text document reports its height in lines, so it is multiplied by the line
    // spacing: 3 lines at a spacing of 18 give 54.
    const int contentHeight = qCeil(documentSize.height() * metrics.lineSpacing());
    // With a 1-pixel frame this is 2 × (1 + 10) = 22.
    const int frame = 2 * (m_wrapping->frameWidth() + innerPadding);
    // For example, 1 line at a spacing of 18 gives 18 + 22 = 40, so the 48 floor wins unless
    // minimumHeight is larger.
    const int wanted = std::max({lineHeight, m_minimumHeight, contentHeight + frame});
    // Setting the height only when it changes stops the resize that follows from setting it again.
    if (m_wrapping->minimumHeight() != wanted)
        m_wrapping->setFixedHeight(wanted);
}

} // namespace quillmere
