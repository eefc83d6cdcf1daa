#pragma once

#include <QCheckBox>

namespace quillmere {

// A check box without text that is filled with the application's brown, with a white tick, when ticked.
class BrownCheckBox final : public QCheckBox {
    Q_OBJECT
    Q_DISABLE_COPY(BrownCheckBox)

public:
    explicit BrownCheckBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace quillmere
