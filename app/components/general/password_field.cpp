/*
 * Extends the outlined line edit with an eye button placed over its right end. The button flips
 * the echo mode through setObscured, which also swaps the icon and the accessible name.
 * resizeEvent moves the button back to the right end after every size change.
 */
#include "components/general/password_field.h"

#include "components/common/asset_images.h"
#include "components/general/outlined_field.h"
#include "main/theme.h"

#include <QToolButton>

namespace quillmere {

namespace {
constexpr int eyeIconSize = 24;
constexpr int eyeButtonSize = 40;
constexpr int eyeRightGap = 8;
} // namespace

PasswordField::PasswordField(QWidget* parent)
    : QLineEdit(parent)
    , m_eye(new QToolButton(this)) {
    setObjectName(QStringLiteral("password"));
    styleAsOutlinedField(*this, QStringLiteral("Password"));
    // The right text margin reserves 48 points, the button plus its gap, so typed text never runs
    // under the eye.
    setTextMargins(0, 0, eyeButtonSize + eyeRightGap, 0);

    m_eye->setObjectName(QStringLiteral("passwordEye"));
    m_eye->setAutoRaise(true);
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setFocusPolicy(Qt::StrongFocus);
    m_eye->setFixedSize(eyeButtonSize, eyeButtonSize);
    m_eye->setIconSize(QSize(eyeIconSize, eyeIconSize));
    connect(m_eye, &QToolButton::clicked, this, [this] { setObscured(!isObscured()); });

    // Called after the button exists, since setObscured sets its icon; a new field therefore
    // starts hidden.
    setObscured(true);
}

// Switches between dots and readable text, showing the open eye while hidden and the crossed eye
// while readable. The button's accessible name tells what a press will do next.
void PasswordField::setObscured(bool obscured) {
    setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    const QString icon = obscured ? QStringLiteral("icons/eye.svg") : QStringLiteral("icons/eye_crossed.svg");
    m_eye->setIcon(QIcon(svgPixmap(icon, QSize(eyeIconSize, eyeIconSize), QColor::fromRgba(theme::brown))));
    m_eye->setAccessibleName(obscured ? tr("Show password") : tr("Hide password"));
    // Set after the echo mode changes, and in both modes, so the text stays marked as sensitive
    // and out of predictions even while readable.
    setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                        Qt::ImhNoAutoUppercase);
}

void PasswordField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // Keeps the button 8 points from the right edge and centred vertically; in the 56-point-high
    // field it sits at y = (56 - 40) / 2 = 8.
    m_eye->move(width() - eyeRightGap - eyeButtonSize, (height() - eyeButtonSize) / 2);
}

} // namespace quillmere
