#pragma once

#include <QWidget>

class QPushButton;

namespace quillmere {

// The head of the curricula screen: a white band with the title "Grades Curriculum" at the left and the
// brown "Add New Curriculum" button at the right.
class CurriculaHead final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(CurriculaHead)

public:
    explicit CurriculaHead(QWidget* parent = nullptr);

signals:
    void addRequested();

private:
    QPushButton* m_add;
};

} // namespace quillmere
