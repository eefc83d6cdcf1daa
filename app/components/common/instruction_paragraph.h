#pragma once

#include <QLabel>

namespace quillmere {

// Guidance under a form heading: 13 points, muted colour, aligned to the start of the line and wrapped
// onto as many lines as the width needs.
class InstructionParagraph final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY(InstructionParagraph)

public:
    explicit InstructionParagraph(const QString& text, QWidget* parent = nullptr);
};

} // namespace quillmere
