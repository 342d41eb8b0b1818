// The beginning and the end of a caller's session.
#pragma once

#include <cstdint>
#include <string>

namespace vlm {

class Session;

// What the box was told about the caller. The name and the password each answer the first prompt for them.
struct LoginPresets {
    std::string name;
    std::string password;
    std::int32_t minutes = 0;  // the longest that the session may last; 0: as long as the user's own limits allow
};

// Asks who is calling and replaces the session by that user's. False when he was hung up on or is gone. The name of a
// netcall ends the program with exit code 2 and the line up.
bool Session_Login(Session& session, LoginPresets presets);

enum class LogoffKind : bool {
    HangUp,    // after LOGOFF.VBB
    KeepLine,  // a log-in follows
};

// Books the call. It does nothing for a session that has been hung up already.
void Session_Logoff(Session& session, LogoffKind kind);

}  // namespace vlm
