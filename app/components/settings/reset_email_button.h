#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace quillmere {

// The filled brown reset button: an e-mail icon, then "Send reset email to " and the address in bold.
class ResetEmailButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY(ResetEmailButton)

public:
    explicit ResetEmailButton(const QString& email, QWidget* parent = nullptr);

    static inline const QString lead = QStringLiteral("Send reset email to ");

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_email;
    QPixmap m_icon;
};

} // namespace quillmere
