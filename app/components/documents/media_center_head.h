#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace quillmere {

class ProgressRing;
class Shell;

// The media center's head: the title, and "Check Documents Integrity", which checks the link of every
// document of the store while the head shows how far it is, then shows the media center afresh.
class MediaCenterHead final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(MediaCenterHead)

public:
    explicit MediaCenterHead(Shell& shell, QWidget* parent = nullptr);

    bool isBusy() const { return m_runningChecks > 0; }

private:
    QCoro::Task<void> checkDocumentsIntegrity();
    void showProgress(int checked, int total);
    void updateBusyLook();

    Shell& m_shell;
    ProgressRing* m_indicator;
    QLabel* m_progress;
    QPushButton* m_checkButton;
    int m_runningChecks = 0;
    quint64 m_latestCheck = 0;
};

} // namespace quillmere
