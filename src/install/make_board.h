// The one way to make a board: from the text in board/, through the real record code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/records/com_port_rec.h"
#include "foundation/records/glob_data_rec.h"
#include "foundation/records/mail_recs.h"
#include "foundation/records/modem_profile_rec.h"
#include "foundation/records/port_data_rec.h"

namespace vlm {

// One more port serves the tools, and the files that ports share have room for 29.
inline constexpr int kMaxLines = 28;

// Records in the form of board/README.md, in UTF-8.
struct RecordSource {
    std::string name;  // for error messages
    std::string text;
};

struct BoardOrder {
    std::string directory;  // on the host; it becomes drive C: and is made if it is missing
    int lines = 2;
    std::string sysopPassword;         // code page 437, in any case
    std::vector<RecordSource> extras;  // add to the starter board's records, or change them
};

// Gives the reason, in UTF-8, when it made no board; the directory is then as it was. It starts and stops
// the ISAM engine, so no database may be open. Drive C: is the caller's again afterwards.
[[nodiscard]] std::optional<std::string> Install_MakeBoard(const BoardOrder& order);

// The starter board's records of a port with a line, 1 to 29, for whoever adds one to a board.
struct PortDefaults {
    PortDataRec portData;
    MailerRec mailer;
    ComPortRec comPort;
    ModemProfileRec modem;
};

[[nodiscard]] PortDefaults Install_PortDefaults(int port);
[[nodiscard]] GlobDataRec Install_GlobalDefaults();

// The bytes of the starter board's VELMORA.REZ.
[[nodiscard]] std::string Install_SystemTexts();

// Makes those of the port's directories that lie on drive C: and are missing.
[[nodiscard]] bool Install_MakePortDirectories(const PortDataRec& portData);

}  // namespace vlm
