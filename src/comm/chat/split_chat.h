// Two people typing into the two halves of a screen: the sysop and the caller, or the callers of two ports.
#pragma once

#include <string>

namespace vlm {

struct Board;
class Terminal;

struct ChatParty {
    std::string name;
    int port;
};

// The port that accepts a request removes what an earlier chat left behind; the one that asked keeps the files.
enum class ExchangeFiles : bool { DeleteFirst, Keep };

// Returns when either side ends the chat. With the same port on both sides, `own` is the sysop at the console.
void Chat_SplitScreen(Terminal& terminal, const ChatParty& own, const ChatParty& other, int screenRows,
                      ExchangeFiles files);

// The split-screen chat of the sysop with this port's caller, who gets the time back.
void Chat_WithSysop(Terminal& terminal);

// For a box that starts on the port: a box before it that was killed in a chat could not tell the partner, who still
// reads its keys, that its caller is gone. This says so for it.
void Chat_EndLeftBehind(const Board& board);

}  // namespace vlm
