#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

namespace quillmere {

class BusyScope;

// The busy state of one form: held while its action (link check, save) runs. A press that finds the form
// busy is ignored, so an action never runs twice at once.
class BusyLock final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(BusyLock)

public:
    explicit BusyLock(QObject* parent = nullptr);

    bool isBusy() const { return m_busy; }
    // A scope holding the lock, or nothing when the form is busy already.
    std::optional<BusyScope> tryAcquire();

signals:
    void busyChanged(bool busy);

private:
    friend class BusyScope;
    void setBusy(bool busy);

    bool m_busy = false;
};

// Holds a BusyLock for as long as it lives and releases it on every way out of the action, a thrown
// failure included. Safe when the form is gone first.
class BusyScope final {
public:
    explicit BusyScope(BusyLock& lock);
    BusyScope(BusyScope&& other) noexcept;
    BusyScope& operator=(BusyScope&&) = delete;
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope();

private:
    QPointer<BusyLock> m_lock;
};

} // namespace quillmere
