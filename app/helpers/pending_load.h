#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace quillmere {

// The pending load of a list or a count, owned by the widget that shows it. start() begins a new load and
// makes it the latest: only the latest load's outcome reaches the handlers, and none reaches them once this
// object (and so the widget owning it) is gone. An older load that finishes later is dropped.
template <typename T>
class PendingLoad final {
public:
    using LoadedHandler = std::function<void(T result)>;
    using FailedHandler = std::function<void(const QString& error)>;

    PendingLoad(LoadedHandler onLoaded, FailedHandler onFailed)
        : m_state(std::make_shared<State>(State{std::move(onLoaded), std::move(onFailed)})) {}
    PendingLoad(const PendingLoad&) = delete;
    PendingLoad& operator=(const PendingLoad&) = delete;

    void start(QCoro::Task<T>&& task) {
        const quint64 generation = ++m_state->generation;
        m_state->pending = true;
        run(std::move(task), m_state, generation);
    }

    // True from start() until the latest load has delivered its outcome.
    bool isPending() const { return m_state->pending; }

private:
    struct State {
        LoadedHandler onLoaded;
        FailedHandler onFailed;
        quint64 generation = 0;
        bool pending = false;
    };

    static QCoro::Task<void> run(QCoro::Task<T> task, std::weak_ptr<State> weakState, quint64 generation) {
        std::optional<T> result;
        QString failure;
        try {
            result.emplace(co_await std::move(task));
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("Unknown failure");
        }
        const std::shared_ptr<State> state = weakState.lock();
        if (!state || state->generation != generation)
            co_return;
        state->pending = false;
        if (result)
            state->onLoaded(std::move(*result));
        else
            state->onFailed(failure);
    }

    std::shared_ptr<State> m_state;
};

} // namespace quillmere
