#pragma once

#include "helpers/pending_load.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;

namespace quillmere {

// One tile of the analytics panel: a brown rounded box with its label at the left and, in a white circle
// at the right, the count: "0" until the count arrives, then the number, or a failure mark whose tooltip
// gives the error. Its accessible name is the label, its accessible description the count shown.
class AnalyticsTile final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(AnalyticsTile)

public:
    using CountLoader = std::function<QCoro::Task<qint64>()>;
    // The count circle's text while its count has failed.
    static inline const QString failureMark = QStringLiteral("!");

    // `kind` alone ("Curriculum") in one line, or above "Documents" when `documents` is set.
    AnalyticsTile(const QString& kind, bool documents, CountLoader loader, QWidget* parent = nullptr);

    // Starts a new count and shows "0" until it arrives; an older count still running is dropped.
    void reload();
    QString countText() const;
    // True from reload() until the count (or its failure) has arrived.
    bool isCounting() const { return m_load.isPending(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showCount(const QString& text, const QString& error);

    CountLoader m_loader;
    QLabel* m_count;
    QWidget* m_circle;
    PendingLoad<qint64> m_load;
};

} // namespace quillmere
