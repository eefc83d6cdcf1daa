#pragma once

#include <QComboBox>
#include <QStringList>

namespace quillmere {

// A drop-down of fixed choices without underline, whose first choice is selected at the start and is an
// ordinary choice. A stored value that is not among the choices (written by another program) is shown as
// an extra entry and kept unless the provider picks another.
class ChoiceField final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY(ChoiceField)

public:
    static constexpr int fieldHeight = 50;

    ChoiceField(const QStringList& choices, const QString& accessibleName, QWidget* parent = nullptr);

    QString selected() const { return currentText(); }
    // Selects `value`, adding it as an extra entry when it is not among the choices.
    void select(const QString& value);
};

} // namespace quillmere
