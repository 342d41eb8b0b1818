/*
 * Reads the mailer's own configuration keys, tells which netcall formats use EMSI, and writes the
 * mailer's log lines. Notes, complaints and reports of a full disk all pass through Mailer_Log,
 * which makes their detail printable.
 */
#include "mailer/mailer.h"

#include <algorithm>

#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/system_rec.h"
#include "foundation/startup/startup.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kMaxSerialNumber = 12;
constexpr auto kTextDiskFull = TextId{35850};
constexpr auto kTextDiskRanFull = TextId{35853};
// Less room than a netcall's buffers commonly take.
constexpr std::int32_t kNearlyFullBytes = 1'000'000;

std::string Setting(const Board& board, std::string_view key) {
    // The directory is joined to the file name as it stands, so it must end in a separator.
    return Str_Trim(Cfg_ReadKey(board.portData.configDir.str() + "MAILER.CFG", key));
}

}  // namespace

bool Netcall_UsesEmsi(const SystemRec& system) {
    // Both formats use EMSI, but Netcall_IsFido holds for FidoFts alone.
    return system.format == NetcallFormat::Fido || Netcall_IsFido(system);
}

bool Netcall_IsFido(const SystemRec& system) { return system.format == NetcallFormat::FidoFts; }

std::string Mailer_DefaultDomain(const Board& board) {
    const std::string domain = Setting(board, "DOMAIN");
    return domain.empty() ? Str_ExtractWord(1, board.globData.domains) : domain;
}

std::string Mailer_SerialNumber(const Board& board) { return Str_Left(Setting(board, "SERIAL"), kMaxSerialNumber); }

std::string Mailer_Printable(std::string_view text) {
    std::string printable(text);
    std::ranges::replace_if(
        printable, [](char character) { return static_cast<Byte>(character) < ' '; }, '?');
    return printable;
}

void Mailer_Note(TextId text, std::string_view detail) { Mailer_Log(text, 2, LogCategory::Netcall, detail); }

void Mailer_Complain(TextId text, std::string_view detail) { Mailer_Log(text, 0, LogCategory::Error, detail); }

void Mailer_Log(TextId text, int level, LogCategory category, std::string_view detail) {
    Lang_LogSysText(text, Mailer_Printable(detail), level, category);
}

void Mailer_NoteFullDisk(std::string_view path) { Mailer_NoteFullDisk(path, {}); }

void Mailer_NoteFullDisk(std::string_view path, const XferLogList& unfinished) {
    const std::string drive = Str_Left(path, 1);
    const std::int32_t free = Dos_DiskFree(drive);
    // A negative figure is no amount of room, so nothing is reported.
    if (free < 0) return;
    std::int64_t gone = 0;
    for (const auto& [name, item] : unfinished) {
        // The path must end in a separator, as the name is appended directly.
        if (!Dos_FileExists(std::string(path) + name)) gone += item.bytes;
    }
    // With 3,000,000 bytes free and 2,500,000 gone, only 500,000 were left during the transfer, so
    // the disk is reported as having run full. The sum has 64 bits because many files together may
    // exceed 32.
    if (free - gone >= kNearlyFullBytes) return;
    const std::string room = drive + ": has " + Init_MegabyteText(free) + " MB free";
    if (free < kNearlyFullBytes) return Mailer_Complain(kTextDiskFull, room + ", for " + std::string(path));
    Mailer_Complain(kTextDiskRanFull, room + " again, after a file that could not be finished had taken " +
                                          Init_MegabyteText(Saturate32(gone)) + " MB, for " + std::string(path));
}

}  // namespace vlm
