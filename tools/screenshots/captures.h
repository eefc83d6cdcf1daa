#pragma once

namespace quillmere::screenshots {

class Session;

// The captures of each area, run one after another on a signed-in session; each leaves the session on a
// screen the drawer can leave.
void captureMediaCenter(Session& session);
void captureCurricula(Session& session);
void captureUnits(Session& session);
void captureLessons(Session& session);
void captureDashboard(Session& session);

} // namespace quillmere::screenshots
