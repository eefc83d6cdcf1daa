#pragma once

#include <QString>

namespace quillmere::content {
class ContentServer;
}

namespace quillmere {

class AccountClient;
class FirestoreClient;
class HostServices;

// The long-lived services that start-up creates and every screen may use. Owned by the entry point for
// the life of the process; screens hold references only.
struct AppContext {
    AccountClient& account;
    FirestoreClient& store;
    HostServices& host;
    // The in-process local content server and its file, when the app runs on one.
    const content::ContentServer* localServer = nullptr;
    QString localStoreFile = {};
};

} // namespace quillmere
