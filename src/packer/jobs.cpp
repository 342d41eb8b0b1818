/*
 * Carries files from the spool, the UNPACK directories or a Fido gateway into the buffers of their
 * systems. A spool file is claimed first, then PackClaimed packs it, defers it to UNPACK or sets
 * it aside in the error directory; PackWaitingFiles later takes up what was deferred. Work on
 * buffers runs inside HoldingBuffers, and work on UNPACK directories under a second semaphore for
 * each system. Where both are needed, the waiting semaphore is taken first and the buffer
 * semaphore inside it; keep that order, or two packers could block each other.
 */
#include "packer/jobs.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "areas/archiver.h"
#include "areas/netcall_buffers.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/semaphore.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/system_db.h"
#include "foundation/startup/system_info.h"
#include "foundation/util/dates.h"
#include "foundation/util/strings.h"
#include "packer/claims.h"
#include "packer/pack_file.h"
#include "platform/directory.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kTextMergingLogs = TextId{32506};
constexpr auto kTextLog = TextId{32509};
constexpr auto kTextLogRelease = TextId{32512};
constexpr auto kTextSpoolFile = TextId{32515};
constexpr auto kTextSystem = TextId{32518};
constexpr auto kTextSpoolRelease = TextId{32521};
constexpr auto kTextTooYoung = TextId{32524};
constexpr auto kTextDeferRelease = TextId{32527};
constexpr auto kTextNotPacked = TextId{32530};
constexpr auto kTextNotSetAside = TextId{32533};
constexpr auto kTextUnknownSystem = TextId{32536};
constexpr auto kTextUnknownSystemEnd = TextId{32539};
constexpr auto kTextUnknownNotSetAside = TextId{32542};
constexpr auto kTextWaitingOf = TextId{32545};
constexpr auto kTextWaitingFile = TextId{32548};
constexpr auto kTextWaitingBufferRelease = TextId{32551};
constexpr auto kTextWaitingRelease = TextId{32554};
constexpr auto kTextPreArc = TextId{32557};
constexpr auto kTextUpToDate = TextId{32560};
constexpr auto kTextPreArcRelease = TextId{32563};
constexpr auto kTextNoMoreFiles = TextId{32566};
constexpr auto kTextGatewayDirectory = TextId{32569};
constexpr auto kTextBundle = TextId{32572};
constexpr auto kTextBundleRelease = TextId{32575};
constexpr auto kTextNotFido = TextId{32578};
constexpr auto kTextNotFidoEnd = TextId{32581};
constexpr auto kTextUnknownFido = TextId{32584};
constexpr auto kTextUnknownFidoEnd = TextId{32587};
constexpr auto kTextNoFidoSource = TextId{32590};

constexpr std::chrono::seconds kPatience{60};
constexpr std::string_view kNews = "BRT";
constexpr std::string_view kPrivate = "PRV";
constexpr std::string_view kNewsLog = "#NEWS.LOG";

void Note(TextId text, std::string_view detail = {}) { Lang_LogSysText(text, detail, 2, LogCategory::Dovozu); }

void Complain(TextId text, std::string_view detail = {}) { Lang_LogSysText(text, detail, 0, LogCategory::Error); }

std::string ExtensionOf(std::string_view file) { return Dos_ExtractExt(Dos_ExtractName(file)); }

std::string WaitingDir(const Board& board, const SystemRec& system) { return Sys_Dir(board, system) + "UNPACK\\"; }

std::string WaitingSemaphore(const SystemRec& system) { return "U-" + system.shortName.str(); }

// The name is compared again after the lookup, so a record that comes back under another name
// counts as unknown.
std::optional<SystemRec> SystemOf(const PackerState& state, std::string_view shortName) {
    auto system = Sys_Read(state.systems, shortName);
    return system && Str_EqualNoCase(system->shortName, shortName) ? system : std::nullopt;
}

// Runs `work` if the semaphore is granted.
template <typename Work>
void Holding(const Board& board, const std::string& name, SemaphoreMode mode, TextId releaseFailed, Work work) {
    // A refused semaphore skips the work without a message. Callers that need to know preset a
    // result, such as Busy or false, which only the work itself changes. A failed release is
    // logged, but does not undo what the work achieved.
    SemaphoreGuard guard(board, name, kPatience, mode);
    if (!guard) return;
    work();
    if (!guard.Release()) Complain(releaseFailed);
}

template <typename Work>
void HoldingBuffers(const Board& board, const SystemRec& system, TextId releaseFailed, Work work) {
    Holding(board, Buffer_Semaphore(system), SemaphoreMode::Exclusive, releaseFailed, [&] {
        // The directory has to exist and the recovery to succeed before a buffer is touched, and
        // both happen under the semaphore. If either fails, the caller sees the same as with a
        // refused semaphore.
        if (MakeDir(Sys_Dir(board, system)) && Buffer_Recover(board, system)) work();
    });
}

// Private mail comes first.
std::vector<std::string> Packer_SpoolFiles(const std::string& directory) {
    std::vector<std::string> names = platform::FindNames(directory + "*.*");
    // Logs are not mail; MergeLog deals with them. The match is on capitals only.
    std::erase_if(names, [](const std::string& name) { return name.ends_with(".LOG"); });
    // The partition is stable, so within the private files and within the rest the order of the
    // directory search is kept.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& name) { return ExtensionOf(name) == kPrivate; });
    return names;
}

// News is gathered for a while before it is added to a buffer.
bool NewsMustWait(const PackerState& state, const SystemRec& system) {
    // Zero or less switches the waiting off.
    if (system.maxNewsAge <= 0) return false;
    const auto buffer = Packer_NewBufferName(state, system, kNews);
    const auto written = buffer ? Dos_GetFileTime(*buffer) : std::nullopt;
    // The buffer's file time serves as the time of the last delivery. With a maximum age of 3600,
    // a buffer stamped 1200 seconds ago holds the news back, and one stamped 3601 seconds ago lets
    // it in. A buffer that does not exist yet takes the news at once. The subtraction is done in
    // 64 bits so that it cannot overflow.
    return written && std::int64_t{Date_Now()} - *written <= system.maxNewsAge;
}

// Busy means that packing was not tried, so the file may simply wait for another run. Failed means
// that it was tried and did not succeed.
enum class Packing { Done, Busy, Failed };

Packing PackIntoBuffer(const PackerState& state, const SystemRec& system, const std::string& file,
                       TextId releaseFailed) {
    Packing result = Packing::Busy;
    HoldingBuffers(state.board, system, releaseFailed, [&] {
        const std::string extension = ExtensionOf(file);
        const auto buffer = Packer_NewBufferName(state, system, extension);
        // Without a buffer to go to, the result stays Busy, just as when the semaphore is refused.
        if (!buffer) return;
        // Private mail that shares its buffer with the news must not make the news wait longer.
        const auto keptTime =
            Buffer_IsSingle(system) && extension == kPrivate ? Dos_GetFileTime(*buffer) : std::nullopt;
        // The old time had to be read before this call, since packing writes to the buffer and
        // changes its time.
        result = Packer_PackFiles(state, system, {&file, 1}, *buffer) ? Packing::Done : Packing::Failed;
        // A buffer stamped 10:00 that receives private mail at 10:40 is set back to 10:00, so the
        // news is still measured from there. In other cases, and when the buffer is new, the time
        // becomes now.
        if (result == Packing::Done) Dos_SetFileTime(*buffer, keptTime.value_or(Date_Now()));
    });
    return result;
}

// Runs under the semaphore that PackWaitingFiles also takes, so the UNPACK directory is not
// removed between its creation here and the move.
bool Defer(const Board& board, const SystemRec& system, const std::string& file) {
    bool moved = false;
    Holding(board, WaitingSemaphore(system), SemaphoreMode::Writer, kTextDeferRelease, [&] {
        const std::string directory = WaitingDir(board, system);
        moved = MakeDir(directory) && Dos_MoveWhole(file, directory + Dos_ExtractName(file));
    });
    return moved;
}

void SetAside(const Board& board, const std::string& file, std::string_view base, TextId failed) {
    const std::string directory = board.portData.packerErrorDir.str();
    // With no error directory configured there is no target; the file then stays where it is and
    // only the complaint is logged.
    const auto target = directory.empty() ? std::nullopt : Dos_FreeNumberedName(directory + std::string(base));
    if (!target || !Dos_MoveWhole(file, *target)) Complain(failed, file);
}

void SetAsideUnknown(const Board& board, const std::string& systemName, const std::string& file) {
    Complain(kTextUnknownSystem, systemName + Lang_SysText(kTextUnknownSystemEnd));
    SetAside(board, file, "#unknown", kTextUnknownNotSetAside);
}

void PackClaimed(const PackerState& state, const SystemRec& system, const std::string& file, SpoolTarget target) {
    Packing packing = Packing::Busy;
    // Systems of the Netcall format get their mail into the buffer even when the target is
    // Waiting. For other formats that target skips this block, and the untouched Busy sends the
    // file to Defer below.
    if (target == SpoolTarget::Buffers || system.format == NetcallFormat::Netcall) {
        if (ExtensionOf(file) == kNews && NewsMustWait(state, system)) {
            Lang_LogSysText(kTextTooYoung, {}, 3, LogCategory::Dovozu);
        } else {
            packing = PackIntoBuffer(state, system, file, kTextSpoolRelease);
        }
    }
    // A file that failed is not deferred, since it would be tried again from UNPACK. It is set
    // aside at once, as is a file that should wait but could not be moved.
    if (packing == Packing::Failed || (packing == Packing::Busy && !Defer(state.board, system, file))) {
        Complain(kTextNotPacked, system.shortName);
        SetAside(state.board, file, system.shortName, kTextNotSetAside);
    }
    Cache_Flush();
}

// The spooler logs what it took from the mail, names and subjects from outside among it. The sysop reads his logs on a
// terminal, which must not obey them.
bool AppendHarmless(const Board& board, const std::string& file, const std::string& target) {
    const auto text = Dos_ReadWholeFile(file);
    if (!text) return false;
    const std::string shown = Log_HarmlessLines(*text);
    // Text that needs no change is appended straight from the log; only altered text takes the way
    // through a draft.
    if (shown == *text) return Dos_AppendFile(file, target);
    const std::string draft = board.portData.tempDir.str() + "MERGELOG.TMP";
    if (!Dos_WriteWholeFile(draft, shown)) return false;
    const bool appended = Dos_AppendFile(draft, target);
    // The draft goes whether or not it could be appended. The log itself is still there, and its
    // caller deletes it only on success.
    Dos_DelFile(draft);
    return appended;
}

void MergeLog(const PackerState& state, const std::string& name) {
    const std::string file = state.spoolDir + name;
    const auto mergeInto = [&](const std::string& target) {
        // Deleting only after a successful append leaves a log that could not be merged in the
        // spool for the next run.
        if (AppendHarmless(state.board, file, target)) Dos_DelFile(file);
    };
    // The news log belongs to no system, so it needs neither a lookup nor a semaphore. Other logs
    // carry the system's name as their base: ABC.LOG goes to the #MAIL.LOG of ABC.
    if (name == kNewsLog) return mergeInto(state.board.portData.logDir.str() + name);
    const auto system = SystemOf(state, Dos_ExtractBase(name));
    // The log of an unknown system stays in the spool directory.
    if (!system) return;
    Holding(state.board, Buffer_Semaphore(*system), SemaphoreMode::Exclusive, kTextLogRelease,
            [&] { mergeInto(Sys_Dir(state.board, *system) + "#MAIL.LOG"); });
}

void Packer_MergeLogs(const PackerState& state) {
    Note(kTextMergingLogs);
    for (const std::string& name : platform::FindNames(state.spoolDir + "*.LOG")) {
        Log_ShowLine(Lang_SysText(kTextLog) + name);
        MergeLog(state, name);
    }
}

void PackWaitingFiles(const PackerState& state, const SystemRec& system) {
    const std::string directory = WaitingDir(state.board, system);
    // Asked once, before the loop. Packing the first news file stamps the buffer with the current
    // time, so asking again for each file would hold back the rest of the news that was due
    // together with it.
    const bool newsMustWait = NewsMustWait(state, system);
    for (const std::string& name : Packer_SpoolFiles(directory)) {
        if (newsMustWait && ExtensionOf(name) == kNews) continue;
        Note(kTextWaitingFile, name);
        Holding(state.board, WaitingSemaphore(system), SemaphoreMode::SoleReader, kTextWaitingRelease, [&] {
            // Another port's packer may have taken it meanwhile.
            if (!Dos_FileExists(directory + name)) return;
            if (PackIntoBuffer(state, system, directory + name, kTextWaitingBufferRelease) == Packing::Done) {
                // Tried after each packed file, but it can succeed only once the last one is gone.
                // It runs under the waiting semaphore, which Defer needs before it creates the
                // directory.
                static_cast<void>(platform::RemoveDirectory(Dos_StripBackslash(directory)));
            }
        });
        Cache_Flush();
    }
}

std::string FidoSource(const PackerState& state) {
    // Gives exactly one backslash at the end, whether the path came with one or not.
    const auto asDirectory = [](std::string_view path) { return std::string(Dos_StripBackslash(path)) + '\\'; };
    const std::string gateway = platform::GetEnv("MB_FIDO");
    const std::string outbound =
        gateway.empty() ? "" : Str_Trim(Cfg_ReadKey(asDirectory(gateway) + "FIDOGATE.CFG", "FIDOOUTDIR"));
    // With no gateway set, no outbound key or no such directory, the files are taken from the
    // spool directory instead.
    if (!Dos_DirExists(outbound)) return state.spoolDir;
    Note(kTextGatewayDirectory, outbound);
    return asDirectory(outbound);
}

}  // namespace

void Packer_PackSpool(const PackerState& state, SpoolTarget target) {
    Packer_MergeLogs(state);
    Claims claims(state.board, state.spoolDir);
    // The logs are merged by now, but without the lock on its counter this packer must not touch
    // the spool files.
    if (!claims) return;
    // What earlier packers left behind goes first, ahead of the files that are still in the spool.
    // The system comes from the directory name here, because a claimed file's own name no longer
    // contains it.
    claims.ForEachAbandoned([&](const std::string& systemName, const std::string& file) {
        Note(kTextSpoolFile, file);
        const auto system = SystemOf(state, systemName);
        system ? PackClaimed(state, *system, file, target) : SetAsideUnknown(state.board, systemName, file);
    });
    for (const std::string& name : Packer_SpoolFiles(state.spoolDir)) {
        const std::string systemName = Dos_ExtractBase(name);
        Note(kTextSpoolFile, name);
        Note(kTextSystem, systemName);
        const auto system = SystemOf(state, systemName);
        if (!system) {
            // Goes straight from the spool, without a claim, as there is no system to pack for.
            SetAsideUnknown(state.board, systemName, state.spoolDir + name);
        } else if (const auto claimed = claims.Claim(name)) {
            // The claimed name is used from here on, since the file no longer exists under its
            // spool name. A file that could not be claimed is passed over without a message.
            PackClaimed(state, *system, *claimed, target);
        }
    }
    Log_ShowLine(Lang_SysText(kTextNoMoreFiles));
}

void Packer_PackUnpackDirs(const PackerState& state) {
    for (const SystemRec& system : Sys_ReadAll(state.systems)) {
        Log_ShowLine(Lang_SysText(kTextWaitingOf) + system.shortName.str());
        PackWaitingFiles(state, system);
    }
}

void Packer_DovOzu(const PackerState& state) {
    const Board& board = state.board;
    for (const SystemRec& system : Sys_ReadAll(state.systems)) {
        if (system.format != NetcallFormat::Netcall || !system.preArc) continue;
        Note(kTextPreArc, system.shortName);
        const std::string plain = Buffer_Name(board, system, BufferClass::Normal);
        HoldingBuffers(board, system, kTextPreArcRelease, [&] {
            if (!Buffer_NeedsPacking(board, system, plain)) {
                Log_ShowLine(Lang_SysText(kTextUpToDate));
            } else if (!Buffer_PackCopy(board, nullptr, system, plain, PackerTable::Global)) {
                // The failure is only logged, and the loop goes on to the next system.
                Complain(kTextNotPacked, system.shortName);
            }
        });
        Cache_Flush();
    }
}

void Packer_PackFido(const PackerState& state, std::string_view systemName) {
    const std::string source = FidoSource(state);
    const std::string name(systemName);
    if (!Dos_DirExists(source)) return Complain(kTextNoFidoSource);
    const auto system = SystemOf(state, name);
    if (!system) return Complain(kTextUnknownFido, name + Lang_SysText(kTextUnknownFidoEnd));
    if (system->format != NetcallFormat::FidoFts) return Complain(kTextNotFido, name + Lang_SysText(kTextNotFidoEnd));

    HoldingBuffers(state.board, *system, kTextBundleRelease, [&] {
        // The search is made under the semaphore, and an empty directory ends the job before a
        // bundle is named.
        std::vector<std::string> files = platform::FindNames(source + "*.*");
        if (files.empty()) return;
        for (std::string& file : files) file.insert(0, source);
        // The names are passed along so that a bundle that may already hold a file of one of them
        // is skipped.
        const std::string bundle = Packer_NewBundleName(state, *system, files);
        Note(kTextBundle, bundle);
        if (!Packer_PackFiles(state, *system, files, bundle)) Complain(kTextNotPacked, name);
    });
    Cache_Flush();
}

}  // namespace vlm
