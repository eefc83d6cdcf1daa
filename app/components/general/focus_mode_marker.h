#pragma once

#include <QWidget>

namespace quillmere {

// Shown in the drawer while focus mode is on: a centred white work-history icon with "In Focus Mode",
// and under it a thin white line inset 30 points at both ends.
class FocusModeMarker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FocusModeMarker)

public:
    explicit FocusModeMarker(QWidget* parent = nullptr);
};

} // namespace quillmere
