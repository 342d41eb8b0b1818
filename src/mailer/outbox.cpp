/*
 * Fills the port's send directory with copies of a system's waiting mail, and clears up once the
 * netcall is over. ChooseBuffers turns the poll into a Choice, collects the files it names and
 * falls back to an empty buffer. Along the way it notes in originals_ which original each copy
 * came from, and in sysopFiles_ what was there beforehand. Settle needs both records, so it must
 * run on the same object after the transfer. It deletes originals that were sent and moves unsent
 * files of the sysop into the system's directory.
 */
#include "mailer/outbox.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "areas/archiver.h"
#include "areas/netcall_buffers.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/records/board.h"
#include "foundation/records/event_db.h"
#include "foundation/records/system_db.h"
#include "foundation/util/strings.h"
#include "mailer/packet.h"
#include "platform/directory.h"

namespace vlm {

// What a poll asks for. With no classes nothing is collected, and the netcall sends an empty
// buffer unless the sysop left files.
struct Outbox::Choice {
    std::vector<BufferClass> classes;
    bool withLists = false;
    bool onlyIfFound = false;

    // Nothing for a poll that the system's format does not have.
    static std::optional<Choice> For(const SystemRec& system, PollKind poll);
};

namespace {

constexpr auto kTextNoSuchFidoPoll = TextId{35466};
constexpr auto kTextNoSuchSinglePoll = TextId{35469};
constexpr auto kTextNoSuchPoll = TextId{35472};
constexpr auto kTextNoSuchFormat = TextId{35475};
constexpr auto kTextNothingToSend = TextId{35478};
constexpr auto kTextBufferNotPutAway = TextId{35493};
constexpr auto kTextFileNotPutAway = TextId{35496};
constexpr auto kTextNotReady = TextId{35568};
constexpr auto kTextPacking = TextId{35712};
constexpr auto kTextEmptyBuffer = TextId{35715};

constexpr const char* kFidoMail[] = {"*.PKT", "*.MO?", "*.TU?", "*.WE?", "*.TH?", "*.FR?", "*.SA?", "*.SU?"};

bool IsSendList(std::string_view name) { return name.ends_with(".TRA"); }

bool Refuse(TextId reason, std::string_view detail = {}) {
    Mailer_Log(reason, 0, LogCategory::Netcall, detail);
    return false;
}

// Brings the packed copies of the plain buffers up to date.
void Zer_DovOzu(const Board& board, const SystemRec& system, BufferClass mail) {
    if (!Buffer_IsPlain(system)) return;
    const std::string directory = Sys_Dir(board, system);
    for (const std::string& name : platform::FindNames(directory + Buffer_Prefix(mail) + "*.")) {
        if (!Buffer_NeedsPacking(board, system, directory + name)) continue;
        Mailer_Note(kTextPacking, name);
        if (!Buffer_PackCopy(board, nullptr, system, directory + name, PackerTable::OfPort)) {
            Mailer_Complain(kTextNotReady, directory + name);
            Mailer_NoteFullDisk(directory);
        }
    }
}

}  // namespace

std::optional<Outbox::Choice> Outbox::Choice::For(const SystemRec& system, PollKind poll) {
    using enum EventKind;
    using Class = BufferClass;
    // The tests with < and > rely on the order of the enumerators, so a new kind of poll must be
    // put in its place with care.
    if (poll == None || poll > SelfHold) return std::nullopt;
    if (poll >= ReceiveMail && poll <= ReceiveNews) return Choice{};
    // For the polls from SendMail on, a calling side that finds no mail makes no call.
    const bool onlyIfFound = poll >= SendMail;
    if (poll == ExpressMail || poll == DirectMail) {
        if (Netcall_IsFido(system)) return std::nullopt;
        return Choice{{poll == ExpressMail ? Class::Express : Class::Direct}, false, onlyIfFound};
    }
    if (!Netcall_IsFido(system)) {
        // A single buffer has no separate private mail, so such a system gets its normal buffer
        // even for a private poll.
        if (Buffer_IsSingle(system) || poll == News || poll == SendNews)
            return Choice{{Class::Normal}, false, onlyIfFound};
        if (poll == Private || poll == SendPrivate) return Choice{{Class::Private}, false, onlyIfFound};
    }
    // Reached by Fido systems, whose mail is found by file masks and not by class, and by full
    // mail polls of systems with several buffers.
    return Choice{{Class::Normal, Class::Private, Class::Direct, Class::Express}, true, onlyIfFound};
}

Outbox::Outbox(const Mailer& mailer, const SystemRec& system, Side side)
    : mailer_(mailer),
      system_(system),
      side_(side),
      systemDir_(Sys_Dir(mailer.board, system)),
      sendDir_(mailer.board.portData.sendDir.str()) {}

bool Outbox::ChooseBuffers(PollKind poll) {
    // This must come before anything is collected. Later the mailer's copies could not be told
    // from the sysop's files.
    for (std::string& name : platform::FindNames(sendDir_ + "*.*")) sysopFiles_.insert(std::move(name));
    if (system_.format < NetcallFormat::Netcall || system_.format > NetcallFormat::FidoFts) {
        return Refuse(kTextNoSuchFormat, Event_KindName(poll));
    }
    // An unlisted system gets the empty Choice: no buffers are collected for it, whatever the
    // poll.
    const auto choice = system_.unlisted ? Choice{} : Choice::For(system_, poll);
    if (!choice) {
        const TextId others = Buffer_IsSingle(system_) ? kTextNoSuchSinglePoll : kTextNoSuchPoll;
        return Refuse(Netcall_IsFido(system_) ? kTextNoSuchFidoPoll : others, Event_KindName(poll));
    }
    Collect(*choice);
    // The answering side goes on without mail, since the caller is already on the line. The test
    // after this one is also true for an empty map, so it covers that case.
    if (originals_.empty() && choice->onlyIfFound && side_ == Side::Calling) return Refuse(kTextNothingToSend);
    // Send lists themselves do not travel, and may name nothing that does.
    if (std::ranges::all_of(originals_, [](const auto& file) { return IsSendList(file.first); })) WriteEmptyBuffer();
    return true;
}

void Outbox::Collect(const Choice& choice) {
    if (choice.classes.empty()) return;
    // After a failed recovery nothing is collected. ChooseBuffers then goes on as if no mail were
    // waiting.
    if (!Buffer_Recover(mailer_.board, system_)) return Mailer_Complain(kTextNotReady, systemDir_);
    if (Netcall_IsFido(system_)) {
        for (const char* mask : kFidoMail) CollectMatching(mask);
    } else {
        for (const BufferClass mail : choice.classes) CollectBuffers(mail);
    }
    if (choice.withLists) CollectMatching("*.TRA");
    if (choice.withLists && side_ == Side::Calling) CollectMatching("*.REQ");
}

void Outbox::CollectBuffers(BufferClass mail) {
    const Board& board = mailer_.board;
    Zer_DovOzu(board, system_, mail);
    if (!Buffer_IsSingle(system_)) return CollectMatching(Buffer_PackedName(board, system_, Buffer_Prefix(mail) + '*'));
    // PutAway needs the class later to find the buffer's own name, because the file in the send
    // directory is called CALLER or CALLED.
    singleClass_ = mail;
    const std::string buffer = Buffer_PackedName(board, system_, Buffer_Name(board, system_, mail));
    if (Dos_FileExists(buffer)) CollectFile(Dos_ExtractName(buffer), SingleName());
}

void Outbox::CollectMatching(const std::string& mask) {
    for (const std::string& name : platform::FindNames(systemDir_ + mask)) CollectFile(name, name);
}

void Outbox::CollectFile(const std::string& original, const std::string& sendName) {
    // The sysop's file wins over mail of the same name, and the order of the tests keeps the copy
    // from overwriting it. Mail that is not copied gets no entry in originals_, so Settle leaves
    // its original alone.
    if (!sysopFiles_.contains(sendName) && Dos_Copy(systemDir_ + original, sendDir_ + sendName)) {
        originals_.emplace(sendName, original);
    } else {
        Mailer_Complain(kTextNotReady, systemDir_ + original);
    }
}

std::string Outbox::SingleName() const {
    return Str_Upper(Buffer_PackedName(mailer_.board, system_, side_ == Side::Calling ? "CALLER" : "CALLED"));
}

void Outbox::WriteEmptyBuffer() const {
    if (Netcall_IsFido(system_)) {
        // Any packet will do here, including one that the sysop left.
        if (!Dos_FileExists(sendDir_ + "*.PKT")) Fido_MakeZeroPacket(mailer_, system_);
    } else if (!sysopFiles_.contains(SingleName())) {
        Mailer_Note(kTextEmptyBuffer);
        static_cast<void>(Dos_WriteWholeFile(sendDir_ + SingleName(), "\r\n"));  // else the transfer fails
    }
}

// The first pass must see the send directory before the originals go. It keeps copies of what was
// sent and puts the sysop's unsent mail away; the second pass deletes originals.
void Outbox::Settle(const Transferred& sent) {
    if (system_.unlisted) return;
    for (const std::string& name : platform::FindNames(sendDir_ + "*.*")) {
        if (sent.Has(name) && !originals_.empty()) Netcall_KeepCopy(mailer_.board, system_, name, XferDirection::Sent);
        if (!sent.Has(name) && sysopFiles_.contains(name)) PutAway(name);
    }
    for (const auto& [name, original] : originals_) {
        // The copy of a send list goes when the list is resolved; any other copy is still there if it was sent.
        const bool present = Dos_FileExists(sendDir_ + name);
        // A .TRA original goes only if the call was complete and the list's copy has vanished. A
        // .PKT original goes if the packet was sent and its copy is still there.
        if (IsSendList(name) ? sent.complete && !present : sent.Has(name) && present) DeleteSent(original);
    }
}

void Outbox::DeleteSent(const std::string& original) const {
    Dos_DelFile(systemDir_ + original);
    // Beside the packed NP000012.ZIP lies the plain NP000012. If that stayed, the next netcall
    // would pack and send the same mail again.
    const bool isPackedCopy =
        Buffer_IsPlain(system_) && !Netcall_IsFido(system_) && Netcall_IsNetcallFile(system_, original, WithLists::No);
    if (isPackedCopy) Dos_Del(systemDir_ + Dos_ExtractBase(original));
}

// Such mail has no original, and waits in the system's directory for the next netcall.
void Outbox::PutAway(const std::string& name) const {
    // Files that are not mail stay in the send directory.
    if (!Netcall_IsNetcallFile(system_, name, WithLists::Yes)) return;
    const Board& board = mailer_.board;
    const bool single = Buffer_IsSingle(system_);
    // A single buffer goes back under its own stored name, other mail under the name it has.
    const std::string target =
        single ? Buffer_PackedName(board, system_, Buffer_Name(board, system_, singleClass_)) : systemDir_ + name;
    // Beside a plain buffer it would pass for that buffer's packed copy.
    const bool besidePlain =
        Buffer_IsPlain(system_) && Dos_FileExists(systemDir_ + Dos_ExtractBase(Dos_ExtractName(target)));
    if (!besidePlain && Dos_MoveWhole(sendDir_ + name, target)) return;

    Mailer_Complain(single ? kTextBufferNotPutAway : kTextFileNotPutAway, name);
    const std::string errorDir = board.portData.packerErrorDir.str();
    // Without an error directory, or without a free name in it, the file stays in the send
    // directory and the complaint is the only trace.
    const auto aside = errorDir.empty() ? std::nullopt : Dos_FreeNumberedName(errorDir + system_.shortName.str());
    if (aside) static_cast<void>(Dos_MoveWhole(sendDir_ + name, *aside));  // a failure is logged
}

}  // namespace vlm
