#pragma once

#include <QStackedWidget>

class QLabel;

namespace quillmere {

// Where a list shows its pending load: nothing while loading, the list when it has rows, the empty text
// with an underlined "reload" when it has none, and the error with "reload" when the load failed.
class LoadStateView final : public QStackedWidget {
    Q_OBJECT
    Q_DISABLE_COPY(LoadStateView)

public:
    enum class State { Loading, Empty, Failed, Loaded };

    // Takes ownership of `content`, the widget that shows the loaded rows.
    LoadStateView(const QString& emptyText, QWidget* content, QWidget* parent = nullptr);

    void showLoading();
    void showEmpty();
    void showFailed(const QString& error);
    void showLoaded();
    State state() const { return m_state; }

signals:
    void reloadRequested();

private:
    QWidget* createMessagePage(QLabel* message, const QString& objectName);
    void switchTo(State state, QWidget* page);

    State m_state = State::Loading;
    QWidget* m_loadingPage;
    QWidget* m_emptyPage;
    QWidget* m_failedPage;
    QLabel* m_error;
    QWidget* m_content;
};

} // namespace quillmere
