#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace quillmere {

// The drawer's "Account Logout": a white filled button with 20 points of inner spacing, its dark brown text
// at the left and a dark brown logout icon at the right.
class LogoutButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY(LogoutButton)

public:
    explicit LogoutButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_icon;
};

} // namespace quillmere
