#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace quillmere {

class FirestoreClient;

// After the account service accepted `email`: writes the state-store entries `user` (the user's record)
// and `users` (every user, to name the last editor on cards), each awaited. Throws when the record is
// missing or a read fails.
QCoro::Task<void> storeSignedInUser(FirestoreClient& store, QString email);

} // namespace quillmere
