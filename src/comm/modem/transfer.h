// File transfers through the external protocol programs of the TRANSFER records. Protocols are
// numbered from 1.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/transfer_rec.h"

namespace vlm {

struct Board;
class LinePort;

// Port: the port's own file of protocols if it has one, else the global file.
enum class ProtocolFile { Port, Global };

enum class ProtocolFlag { Batch, NamesFiles, BothWays };

// As seen from this system. The Fido kinds give the protocol its "/FIDO" switch.
enum class XferKind { Send, Receive, FidoSend, FidoReceive, FidoBatchSend, BatchSend };

enum class XferDirection { Sent, Received };

struct XferLogItem {
    std::string remark;
    std::int32_t speed = 0;  // characters per second
    std::int32_t bytes = 0;
    std::int32_t errors = 0;
};

// By file name, in capitals and without a path.
using XferLogList = std::map<std::string, XferLogItem, std::less<>>;

struct XferLog {
    std::int32_t files = 0;  // 0 when there is no log, or it reports nothing for the direction
    std::int32_t bytes = 0;
    std::int32_t errors = 0;
    std::int32_t averageSpeed = 0;
    std::int32_t highestSpeed = 0;
    XferLogList list;
    bool brokenOff = false;  // a DSZ log tells of a file, of either direction, that was not finished
    XferLogList unfinished;  // those files, with the bytes that had gone through
};

std::int32_t Xfer_ProtocolCount(const Board& board);
// Number 0 is taken as 1.
std::optional<TransferRec> Xfer_ReadProtocol(const Board& board, std::int32_t number, ProtocolFile file);
// The protocol by which message entry takes a text upload carries text only, and stops at the first Ctrl-Z. It is
// known by its name alone, in any case and with or without its ";" and rank: whether a protocol names the files
// it receives tells nothing of it, as XMODEM names none and a board may mark any record so.
bool Xfer_IsTextProtocol(const TransferRec& protocol);
// The first text protocol; 0 when there is none.
std::int32_t Xfer_FindTextProtocol(const Board& board, ProtocolFile file);
// Whether callers may choose it.
bool Xfer_ProtocolAllowed(const Board& board, std::int32_t number, ProtocolFile file);
bool Xfer_ProtocolFlag(const Board& board, std::int32_t number, ProtocolFile file, ProtocolFlag flag);
// Whether the protocol can be read and can carry any file: false for the text protocol.
bool Xfer_CarriesBinary(const Board& board, std::int32_t number, ProtocolFile file);

// Runs the protocol on the line; true when it ended with exit code 0. `files` is a file, a mask, a
// directory or "@" and a list file. It and `directory` are DOS paths, and are never read as markers.
[[nodiscard]] bool Xfer_Run(LinePort& line, std::int32_t number, XferKind kind, ProtocolFile file,
                            std::string_view files, std::string_view directory);

// For the box that takes a call over after a run-time error. When that error cut a transfer, the caller's program
// may still be sending, and what it sends would be read as his keys: this cancels the transfer on the line and
// throws away what comes until the line is quiet. Does nothing otherwise.
void Xfer_EndCutTransfer(LinePort& line);

bool Xfer_HasLog(const Board& board, std::int32_t number);
void Xfer_DeleteLog(const Board& board, std::int32_t number);
XferLog Xfer_ParseLog(const Board& board, std::int32_t number, XferDirection direction);

std::int32_t Xfer_EstimateSeconds(std::int32_t bitsPerSecond, std::int32_t bytes);

}  // namespace vlm
