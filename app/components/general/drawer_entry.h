#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace quillmere {

// One entry of the navigation drawer: a white icon and a white label, with a white highlight under the
// mouse pointer (and under keyboard focus).
class DrawerEntry final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY(DrawerEntry)

public:
    DrawerEntry(const QString& label, const QString& iconName, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_icon;
};

} // namespace quillmere
