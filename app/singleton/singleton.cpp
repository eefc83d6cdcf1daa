/*
 * Keeps the single preferences store in a static pointer and saves each state entry as the JSON
 * text of a map. init must come first; before it, both a write and a read throw StateStoreError. A
 * write dumps the map to text and forwards it to the store's asynchronous set. A read parses the
 * stored text and accepts only an object.
 */
#include "singleton/singleton.h"

#include "platform/preferences_store.h"

namespace quillmere {

std::unique_ptr<PreferencesStore> Singleton::_prefsInstance;

QCoro::Task<PreferencesStore*> Singleton::init(std::unique_ptr<PreferencesStore> store) {
    // A later call replaces the held store, destroying the earlier one.
    _prefsInstance = std::move(store);
    co_return _prefsInstance.get();
}

QCoro::Task<bool> Singleton::setSingleton(const QString& key, const nlohmann::ordered_json& value) {
    // Raised inside the coroutine, this error reaches whoever awaits the task.
    if (!_prefsInstance)
        throw StateStoreError("The state store is used before init");
    // Encoded before the first suspension, so the new value is visible to readers at once.
    co_return co_await _prefsInstance->set(key, QString::fromStdString(value.dump()));
}

nlohmann::ordered_json Singleton::getSingleton(const QString& key) {
    if (!_prefsInstance)
        throw StateStoreError("The state store is used before init");
    const auto text = _prefsInstance->get(key);
    if (!text)
        throw StateStoreError("No state-store entry \"" + key.toStdString() + "\"");
    // Parsing with exceptions off turns bad text into a discarded value, which is not an object.
    // Malformed text therefore fails the same way as valid non-map text such as `[1,2]`.
    auto value = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
    if (!value.is_object())
        throw StateStoreError("State-store entry \"" + key.toStdString() + "\" does not hold a map");
    return value;
}

} // namespace quillmere
