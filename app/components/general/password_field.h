#pragma once

#include <QLineEdit>

class QToolButton;

namespace quillmere {

// The outlined password field with the eye button at its right end: an open eye while the text is shown
// as dots, a crossed-out eye while it is readable; pressing the eye flips between the two.
class PasswordField final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY(PasswordField)

public:
    explicit PasswordField(QWidget* parent = nullptr);

    bool isObscured() const { return echoMode() == QLineEdit::Password; }
    void setObscured(bool obscured);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_eye;
};

} // namespace quillmere
