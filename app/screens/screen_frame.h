#pragma once

#include <QWidget>

class QHBoxLayout;

namespace quillmere {

class Shell;

// The frame of every screen after sign-in: a white page with the navigation drawer as a column at the
// left (one sixth of the width) and the screen's body at the right (five sixths), both full height.
class ScreenFrame : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ScreenFrame)

public:
    explicit ScreenFrame(Shell& shell, QWidget* parent = nullptr);

protected:
    // Takes ownership of `body`; called once, by the screen's constructor.
    void setBody(QWidget* body);

private:
    QHBoxLayout* m_row;
};

} // namespace quillmere
