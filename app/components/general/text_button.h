#pragma once

#include <QAbstractButton>

namespace quillmere {

// A clickable text without a box ("Forgot your password?", "Back to Login"), with a hand cursor.
class TextButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY(TextButton)

public:
    TextButton(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

} // namespace quillmere
