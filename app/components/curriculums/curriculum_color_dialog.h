#pragma once

#include <QColor>
#include <QDialog>

namespace quillmere {

// The colour dialog of the curriculum editor: "Select Curriculum Color" over the ten palette swatches,
// the pending colour marked, and the action "Choose color". Choosing a swatch makes it the pending colour
// at once; "Choose color" accepts the dialog; a tap outside it or Esc closes it without accepting, and the
// pending colour stays as last chosen. Each swatch is a checkable button named by its colour text.
class CurriculumColorDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(CurriculumColorDialog)

public:
    explicit CurriculumColorDialog(QRgb pendingColour, QWidget* parent = nullptr);

signals:
    // A swatch was chosen: the new pending colour.
    void pendingColourChanged(QRgb colour);
};

} // namespace quillmere
