#pragma once

#include "account_routes.h"
#include "firestore_routes.h"

#include <httplib.h>

namespace quillmere::content {

// Registers the routes of both services on `http`, and answers the requests that reach none of them in the
// error format of the service their path belongs to.
void registerServiceRoutes(httplib::Server& http, FirestoreRoutes& firestoreRoutes,
                           AccountRoutes& accountRoutes);

} // namespace quillmere::content
