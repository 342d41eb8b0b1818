/*
 * Moves received files from the port's receive directory to the spooler or the Fido inbound
 * directory, and keeps enough on disk to finish the job after a kill. The order is Prepare,
 * NoteBegun, the transfer under a DurableLog, NoteCompleted if it went well, then Settle. The note
 * and the log outlive the process until Settle has emptied the directory; if they are still there,
 * Prepare rebuilds a Transferred from them and runs the same Settle. Files that cannot be
 * delivered wait in one subdirectory per destination, which Prepare tries first.
 */
#include "mailer/inbox.h"

#include <chrono>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/semaphore.h"
#include "foundation/io/shared_file.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/mail_recs.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kTextQueueRelease = TextId{35499};
constexpr auto kTextInboundRelease = TextId{35502};
constexpr auto kTextUnlistedFiles = TextId{35505};
constexpr auto kTextKept = TextId{35571};
constexpr auto kTextLeftOver = TextId{35574};
constexpr auto kTextDoubtful = TextId{35577};
constexpr auto kTextWholeUncounted = TextId{35586};

constexpr std::chrono::seconds kPatience{180};
constexpr std::string_view kLogVariable = "DSZLOG";

// Written and read back as raw bytes, so the order and width of the members are the layout of the
// file on disk.
struct TransferNote {
    PString<8> shortName;
    NetcallFormat format{};
    Le32 protocol;
    Flag completed;
};

// A buffer gets the next free number behind `name`; any other file keeps its name if that is free.
bool MoveInto(const std::string& directory, const std::string& file, const std::string& name, bool numbered) {
    // The names below are made by plain concatenation, so without a full path the file would land
    // relative to the current directory.
    if (!Dos_IsFullPath(directory)) return false;
    if (numbered) {
        // With BOX.000 taken, BOX becomes BOX.001.
        const auto target = Dos_FreeNumberedName(directory + name);
        return target && Dos_MoveWhole(file, *target);
    }
    const auto unique = Dos_UniqueName(directory, name);
    return unique && Dos_MoveWhole(file, directory + *unique);
}

// The port number as the extension keeps the files of different ports apart.
std::string PortFile(const Board& board, std::string_view base) {
    return board.portData.portDir.str().append(base) + '.' + Str_LongToZeroText(board.port, 2);
}

}  // namespace

// The old value is read before the variable is replaced. The change is to the process environment,
// so programs started in the meantime inherit it.
Inbox::DurableLog::DurableLog(const Inbox& inbox) : usual_(platform::GetEnv(kLogVariable)), durable_(inbox.logName_) {
    platform::SetEnv(kLogVariable, durable_);
}

Inbox::DurableLog::~DurableLog() {
    platform::SetEnv(kLogVariable, usual_);
    // For the sysop's commands. The two are one when the program ends during a transfer.
    if (!usual_.empty() && usual_ != durable_) static_cast<void>(Dos_Copy(durable_, usual_));
}

// File names are appended to directory_ as it stands, so the configured path has to end in a
// backslash.
Inbox::Inbox(const Mailer& mailer)
    : mailer_(mailer),
      directory_(mailer.board.portData.receiveDir.str()),
      noteName_(PortFile(mailer.board, "NETCALL")),
      logName_(PortFile(mailer.board, "NETLOG")) {}

bool Inbox::Accepts(const SystemRec& system) const { return !system.unlisted || mailer_.settings.acceptUnlisted; }

// The subdirectory is the only record of where a waiting file was to go.
std::string Inbox::KeptDir(Destination destination) const {
    return directory_ + (destination == Destination::Spool ? "SPOOL.KPT\\" : "INBOUND.KPT\\");
}

// A kept file that still cannot be delivered does not make this fail, as it stays in its
// subdirectory. What does is a file that would remain in the receive directory itself, where the
// clearing at the end would delete it.
bool Inbox::Prepare() {
    if (!Dos_IsFullPath(directory_) || !MakeDir(directory_)) return false;
    for (const Destination destination : {Destination::Spool, Destination::FidoInbound}) {
        const std::string kept = KeptDir(destination);
        for (const std::string& name : platform::FindNames(kept + "*.*")) {
            Mailer_Note(kTextLeftOver, name);
            // A waiting buffer such as BOX.000 goes back to BOX, so that Deliver can give it the
            // next free number in the spooler.
            const std::string goesBy = destination == Destination::Spool ? Dos_ExtractBase(name) : name;
            if (!Deliver(kept + name, goesBy, destination)) Mailer_Complain(kTextKept, kept + name);
        }
        // Fails as long as files are still waiting in it, which is why the result is ignored.
        static_cast<void>(platform::RemoveDirectory(Dos_StripBackslash(kept)));
    }
    if (Dos_FileExists(noteName_)) RecoverKilled();
    // Recovery removes the note once the directory has been dealt with. If it is still here, some
    // file could not be moved.
    if (Dos_FileExists(noteName_)) return false;
    // The next Settle comes after a whole netcall, so it may wait for the semaphores again.
    busy_.clear();
    // Nothing tells what another program left here, such as the sysop's external call that failed: it may be whole.
    for (const platform::FileInfo& entry : platform::Find(directory_ + "*.*")) {
        if (entry.isPlainFile() && !SetAside(entry.name, kTextDoubtful)) return false;
    }
    Dos_ClearDir(directory_, false);
    return true;
}

void Inbox::RecoverKilled() {
    const Board& board = mailer_.board;
    TransferNote note;
    if (!Share_ReadFileBlock(noteName_, BytesOf(note), 0)) return SetAsideDoubtful();
    // The completed flag has to be tested first, since NoteCompleted stores 0 as the protocol.
    if (!note.completed && !Xfer_HasLog(board, note.protocol)) return SetAsideDoubtful();

    // The protocol outlives a killed mailer, and may have finished its work.
    Transferred received{.all = note.completed};
    if (!note.completed) {
        // Makes the parser read the killed run's log instead of the usual one.
        const DurableLog log(*this);
        received.named = Xfer_ParseLog(board, note.protocol, XferDirection::Received).list;
    }
    // The system may be gone from the database by now. Its name and format come from the note in
    // any case, as they decide what the files are called and where they go.
    SystemRec system = Sys_Read(*mailer_.databases.systems, note.shortName).value_or(SystemRec{});
    system.shortName = note.shortName;
    system.format = note.format;
    if (Dos_FileExists(directory_ + "*.*")) Mailer_Note(kTextLeftOver, system.shortName);
    // The result can be dropped: undelivered files wait in their subdirectories, and Prepare looks
    // at whether the note is gone.
    static_cast<void>(Settle(system, received));
}

// Nothing tells whether these files are whole, or whether the other side still has them.
void Inbox::SetAsideDoubtful() {
    bool allMoved = true;
    // The &= does not short-circuit, so one failure does not keep the remaining files from being
    // tried.
    for (const std::string& name : platform::FindNames(directory_ + "*.*")) allMoved &= SetAside(name, kTextDoubtful);
    if (allMoved) Dos_DelFile(noteName_);
}

bool Inbox::SetAside(const std::string& name, TextId why) const {
    Mailer_Complain(why, name);
    return MoveInto(mailer_.board.portData.packerErrorDir.str(), directory_ + name, name, false);
}

bool Inbox::WriteNote(const SystemRec& system, std::int32_t protocol, bool completed) {
    // For a system that is not accepted no note is written and this counts as success, because
    // Settle deletes its files anyway.
    const TransferNote note{system.shortName, system.format, protocol, completed};
    // In place, so that a full disk cannot keep a transfer from being noted as completed.
    return !Accepts(system) || Share_WriteFileBlock(noteName_, BytesOf(note), 0);
}

bool Inbox::NoteBegun(const SystemRec& system, std::int32_t protocol) {
    // Files of the last try that could not be moved are still here, and only its log tells of them.
    if (Dos_FileExists(noteName_)) return false;
    // The old logs must go before the note is written. Otherwise a kill at this point would pair
    // the new note with names from an earlier transfer.
    Xfer_DeleteLog(mailer_.board, protocol);
    return Dos_Del(logName_) && WriteNote(system, protocol, false);
}

void Inbox::NoteCompleted(const SystemRec& system) { WriteNote(system, 0, true); }

std::string Inbox::DirectoryOf(Destination destination) const {
    const PortDataRec& port = mailer_.board.portData;
    if (destination == Destination::FidoInbound) return port.fidoInboundDir.str();
    return (port.multiPort ? port.spoolDir : port.singleSpoolDir).str();
}

bool Inbox::Deliver(const std::string& file, const std::string& name, Destination destination) {
    const PortDataRec& port = mailer_.board.portData;
    const bool isBuffer = destination == Destination::Spool;
    if (isBuffer) Dos_SetFileTime(file, Date_Now());
    // A spool directory of a single port is used without the semaphore.
    if (isBuffer && !port.multiPort) return MoveInto(DirectoryOf(destination), file, name, true);
    if (busy_.contains(destination)) return false;

    SemaphoreGuard guard(mailer_.board, isBuffer ? kQueueSemaphore : kFidoInboundSemaphore, kPatience,
                         SemaphoreMode::Writer);
    // With the queue locked and three buffers to move, the first waits for up to 180 seconds and
    // the other two fail at once.
    if (!guard) busy_.insert(destination);
    const bool moved = guard && MoveInto(DirectoryOf(destination), file, name, isBuffer);
    if (!guard.Release()) Mailer_Complain(isBuffer ? kTextQueueRelease : kTextInboundRelease);
    return moved;
}

bool Inbox::Settle(const SystemRec& system, const Transferred& received) {
    if (!Accepts(system)) {
        if (Dos_FileExists(directory_ + "*.*")) Mailer_Log(kTextUnlistedFiles, 2, LogCategory::Error);
        Dos_ClearDir(directory_, false);
        return true;
    }
    bool allDelivered = true;
    bool allOut = true;
    for (const platform::FileInfo& entry : platform::Find(directory_ + "*.*")) {
        const std::string file = directory_ + entry.name;
        // Comes before the look at what was received, so a link is dropped even when everything
        // counts as received.
        if (!entry.isPlainFile()) {
            Dos_DelFile(file);
            continue;
        }
        if (!received.Has(entry.name)) {
            // What may be whole may be the only copy: it waits here if the error directory cannot take it.
            const bool whole = received.uncounted.contains(Str_Upper(entry.name));
            if (!whole && !received.doubtful) {
                Dos_DelFile(file);
            } else {
                allOut &= SetAside(entry.name, whole ? kTextWholeUncounted : kTextDoubtful);
            }
            continue;
        }
        // Has to precede Deliver, which moves the file away.
        Netcall_KeepCopy(mailer_.board, system, entry.name, XferDirection::Received);
        // From a system BOX that is not a Fido one, the buffer NP000000.ZIP goes to the spooler as
        // BOX.000, and NEWS.TXT to the inbound directory under its own name. From a Fido system
        // every file goes inbound.
        const bool isBuffer = !Netcall_IsFido(system) && Netcall_IsNetcallFile(system, entry.name, WithLists::No);
        const Destination destination = isBuffer ? Destination::Spool : Destination::FidoInbound;
        const std::string name = isBuffer ? system.shortName.str() : entry.name;
        if (Deliver(file, name, destination)) continue;

        Mailer_Complain(kTextKept, entry.name);
        Mailer_NoteFullDisk(DirectoryOf(destination));
        allDelivered = false;
        // A file that reaches the waiting directory is undelivered but out, so the note may still
        // go.
        allOut &= MakeDir(KeptDir(destination)) && MoveInto(KeptDir(destination), file, name, isBuffer);
    }
    // While a file is stuck in the receive directory, the note and the log stay as the only
    // account of it, and NoteBegun refuses a further transfer.
    if (allOut) {
        Dos_Del(noteName_);
        Dos_Del(logName_);
    }
    return allDelivered;
}

}  // namespace vlm
