#pragma once

#include <QAbstractButton>
#include <QColor>

namespace quillmere {

// The editor's colour button: the text "Choose Curriculum color", a 10-point gap and a 30-point circle in
// the shown colour.
class ColorChoiceButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY(ColorChoiceButton)

public:
    explicit ColorChoiceButton(QRgb shownColour, QWidget* parent = nullptr);

    QRgb shownColour() const { return m_shownColour; }
    void setShownColour(QRgb colour);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_shownColour;
};

} // namespace quillmere
