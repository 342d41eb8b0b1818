// PORTSTAT.DAT: who is on which port and what each port is doing. Port 0 means the board's own port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/io/shared_file.h"
#include "foundation/lang/text_id.h"
#include "foundation/util/stored.h"

namespace vlm {

struct Board;

inline constexpr int kOwnPort = 0;

// The ports for which the status and semaphore files have room.
inline constexpr int kSharedPortCount = 29;

enum class PortState : Byte { Online = 0, Spooler = 1, Down = 2, SysAdmin = 3, Poll = 4, Waiting = 5 };

// How the chat request stands that a port has made; the port it asked writes the answer.
enum class ChatRequest : Byte { None = 0, Accepted = 1, Refused = 2, Asking = 3 };

struct PortStatRec {
    PString<40> name;      // the user, or a word for the state
    PString<40> activity;  // plain words, or a text number and its parameter
    Le32 since;
    Le32 speed;
    Flag inUse;
    PortState state = PortState::Online;
    std::array<Byte, 4> reservedAfterState{};
    Flag refusesMessages;
    Flag refusesChat;
    Flag hidden;
    Flag drop;                // the caller is to be logged off at once
    Byte invitedChannel = 0;  // 0: no invitation
    Byte channel = 0;         // the chat channel that the caller is in
    Byte chatPartner = 0;     // the other port of a split-screen chat request
    std::array<Byte, 41> reserved{};
    ChatRequest chatRequest = ChatRequest::None;
};
static_assert(sizeof(PortStatRec) == 145 && offsetof(PortStatRec, inUse) == 90 &&
              offsetof(PortStatRec, refusesMessages) == 96 && offsetof(PortStatRec, chatPartner) == 102);

// What the other ports are shown of a session.
struct PortSession {
    std::string userName;
    std::int32_t loginTime = 0;
    std::int32_t speed = 0;
    bool acceptsMessages = false;
    bool acceptsChat = false;
    bool hidden = false;
};

// Number 3, the caller's own record, is PortStat_SetOnline.
enum class PortCommand : Byte {
    Wait = 0,
    Speed = 1,  // the text is the speed
    Drop = 2,
    Down = 4,
    RefuseChat = 5,  // these three take the value
    RefuseMessages = 6,
    Hidden = 7,
    Activity = 8,
    Spooler = 9,
    SysAdmin = 10,
    Poll = 11,
    Connect = 12,
};

PortStatRec PortStat_New(std::string_view name, bool hidden);
PortStatRec PortStat_FromSession(const PortSession& session);

// A text that is not empty becomes the activity, but for Speed, Down and Connect.
void PortStat_Set(const Board& board, int port, PortCommand command, std::string_view text = {}, bool value = false);
void PortStat_SetOnline(const Board& board, const PortSession& session, std::string_view activity = {});

void PortStat_SetActivity(const Board& board, std::string_view text);

// The port's caller has hung up. Until his call is booked the port still names him, but no longer as online.
void PortStat_SetLineDropped(const Board& board);

// Each port shows this activity in the language of its own caller.
void PortStat_SetActivityMsg(const Board& board, TextId text, std::string_view parameter = {});
std::string PortStat_ActivityText(const PortStatRec& record);

[[nodiscard]] std::optional<PortStatRec> PortStat_Read(const Board& board, int port);
[[nodiscard]] bool PortStat_Write(const Board& board, int port, const PortStatRec& record);

// Reads, changes and writes a record under one lock: the way to change a field that another port may
// write too. A port without a record starts as a fresh one. `change` must not wait or use this file.
bool PortStat_Change(const Board& board, int port, const std::function<void(PortStatRec&)>& change);

// For callers that poll: the same on a file that they keep open.
[[nodiscard]] SharedFile PortStat_Open(const Board& board);
[[nodiscard]] std::optional<PortStatRec> PortStat_ReadOn(const Board& board, SharedFile& file, int port);
[[nodiscard]] bool PortStat_WriteOn(const Board& board, SharedFile& file, int port, const PortStatRec& record,
                                    WriteLock lock = WriteLock::WholeFile);

int PortStat_Count(const Board& board);

// Whether the port, whose record this is, has a caller online: the record says so, and a program runs on the port. A
// port whose program died with him online lost its line with it. Costs one lock test when the record says so.
[[nodiscard]] bool PortStat_HasCaller(const Board& board, int port, const PortStatRec& status);

// True unless another port has this user online.
[[nodiscard]] bool PortStat_NotOnline(const Board& board, std::string_view userName);

// The one place that decides what a program's run does to its port's status. At its start: marks the port down, which
// throws off whoever is on it. A program that works in another's turn (port_lock.h) leaves it alone, and gives that
// one's record back, as it found it, at every end: a normal one, a run-time error, Program_End or std::exit.
void PortStat_BeginRun(const Board& board);
// At an end that the program decides (its return from main, an exit marker, an exit handler): marks the port down, or
// gives it back to the program in whose turn this one worked.
void PortStat_EndRun(const Board& board);

// Makes the file, with all ports down, if it is missing or with `force`.
void PortStat_EnsureFile(const Board& board, bool force = false);

}  // namespace vlm
