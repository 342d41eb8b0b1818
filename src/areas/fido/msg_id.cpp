#include "areas/fido/msg_id.h"

#include <algorithm>
#include <cstdint>

#include "areas/fido/msg_file.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/startup/startup.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

std::uint32_t NextSerial(const Board& board) {
    const std::string name = board.dataDir + "FIDOID.DAT";
    LeU32 serial = static_cast<std::uint32_t>(Date_Now());
    auto file = MsgFile_Reset(name, platform::OpenMode::OpenOrCreate);
    if (file && !Failed(MsgFile_LockRegion(*file, 0, sizeof serial))) {
        serial = std::max(serial.get(), MsgFile_ReadRecord<LeU32>(*file, 0).value_or(0) + 1);
        if (!Failed(MsgFile_BlockWrite(*file, BytesOf(serial), 0))) return serial;
    }
    // An id that may repeat is better than no message.
    Log_Write("VLMFido: cannot keep the message id in " + name, 0, LogCategory::Error);
    return serial;
}

}  // namespace

std::string Fido_MakeMsgId(const Board& board) { return MailDomain(board) + ' ' + Str_HexLong(NextSerial(board)); }

}  // namespace vlm
