#pragma once

#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace quillmere {

class PreferencesStore;

// Raised by getSingleton for an entry that was never written or does not hold a JSON object.
class StateStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The process-wide state store through which screens hand records and choices to the next screen.
// Each entry is one key of the preferences store holding the JSON text of a map. Reads are immediate;
// a write is visible at once and completes when the backing store has it.
class Singleton final {
public:
    Singleton() = delete;

    // Must complete before the first getSingleton. Takes the preferences store for the rest of the process.
    static QCoro::Task<PreferencesStore*> init(std::unique_ptr<PreferencesStore> store);
    // Completes with the backing store's success flag.
    static QCoro::Task<bool> setSingleton(const QString& key, const nlohmann::ordered_json& value);
    // Throws StateStoreError for a missing entry or one whose text is not a JSON object.
    static nlohmann::ordered_json getSingleton(const QString& key);

private:
    static std::unique_ptr<PreferencesStore> _prefsInstance;
};

} // namespace quillmere
