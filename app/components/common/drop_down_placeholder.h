#pragma once

#include <QWidget>

class QComboBox;

namespace quillmere {

// Stands where a drop-down list will be once its choices have loaded: a frameless list, 50 points high,
// vertically centred, showing the hint and no selected value. Its one choice is an empty entry, and
// choosing it changes nothing.
class DropDownPlaceholder final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(DropDownPlaceholder)

public:
    static constexpr int boxHeight = 50;

    explicit DropDownPlaceholder(const QString& hint, QWidget* parent = nullptr);

    QComboBox& list() const { return *m_list; }

private:
    QComboBox* m_list;
};

} // namespace quillmere
