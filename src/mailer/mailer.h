// What all parts of the mailer work with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "comm/modem/transfer.h"
#include "foundation/lang/text_id.h"
#include "foundation/log/log.h"
#include "foundation/records/event_rec.h"

namespace vlm {

class LinePort;
struct Board;
struct Databases;
struct MailerRec;
struct SystemRec;

enum class Side : bool { Calling, Answering };

// What a netcall is for, by the names of the timed events.
using PollKind = EventKind;

// The line has its port and modem, and the systems' database is open.
struct Mailer {
    Board& board;
    LinePort& line;
    Databases& databases;
    const MailerRec& settings;
};

[[nodiscard]] bool Netcall_UsesEmsi(const SystemRec& system);
[[nodiscard]] bool Netcall_IsFido(const SystemRec& system);

// From MAILER.CFG: what completes an address without a domain, and the serial number that EMSI tells.
[[nodiscard]] std::string Mailer_DefaultDomain(const Board& board);
[[nodiscard]] std::string Mailer_SerialNumber(const Board& board);

// Text from the other side, made fit for a log or a report: control characters become "?".
[[nodiscard]] std::string Mailer_Printable(std::string_view text);

// Log a system text and its detail: as a step of the netcall, as an error, or as told.
void Mailer_Note(TextId text, std::string_view detail = {});
void Mailer_Complain(TextId text, std::string_view detail = {});
void Mailer_Log(TextId text, int level, LogCategory category, std::string_view detail = {});

// After a step that failed: a transfer program or an archiver says nothing of the disk that had no room for it, so
// the drive of `path` is named when it is nearly full.
void Mailer_NoteFullDisk(std::string_view path);
// After a transfer that failed: the protocol deletes a file that it could not finish, and with it the sign of a disk
// that ran full. Such files as the log names, and that are gone from `path`, are counted as taking their room still.
void Mailer_NoteFullDisk(std::string_view path, const XferLogList& unfinished);

}  // namespace vlm
