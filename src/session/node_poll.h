// What other ports send to this port's caller: messages, requests to chat, and the order to leave.
#pragma once

namespace vlm {

class Session;

// Looks every three seconds at most, and deals with it on the row. True when something was shown or asked.
bool NodeMsg_Poll(Session& session, int row);

}  // namespace vlm
