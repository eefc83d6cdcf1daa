#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace quillmere {

// What the window shows when the app cannot start (a damaged local store, a store it may not open): the
// reason and the store file, so a provider who started the app from a menu learns why and where, and a
// "Close" button that runs `close`.
class StartFailurePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(StartFailurePage)

public:
    StartFailurePage(const QString& reason, const QString& storeFile, std::function<void()> close,
                     QWidget* parent = nullptr);
};

// Fills `window` with a StartFailurePage; closing the window runs `close` too.
void showStartFailure(QWidget& window, const QString& reason, const QString& storeFile,
                      std::function<void()> close);

} // namespace quillmere
