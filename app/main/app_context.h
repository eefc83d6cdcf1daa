#pragma once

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
};

} // namespace quillmere
