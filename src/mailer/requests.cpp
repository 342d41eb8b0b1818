/*
 * Gathers the files that go out beside the mail. Freq_Serve first resolves the send lists and
 * then, on the answering side, looks up the requested names with RequestSearch, lets Allowance
 * grant the hits and sends the report. Both steps put their files into one Attachments object,
 * which keeps names unique and either copies the files to the send directory or remembers their
 * paths for a batch list. That list is written last, because it also takes in what the send
 * directory holds by then, the report included. Freq_BytesToSend reads the same send lists
 * beforehand without changing anything.
 */
#include "mailer/requests.h"

#include <algorithm>
#include <map>
#include <vector>

#include "areas/archiver.h"
#include "areas/netcall_buffers.h"
#include "comm/modem/line_port.h"
#include "comm/modem/transfer.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/mail_recs.h"
#include "foundation/records/system_rec.h"
#include "foundation/startup/startup.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "mailer/packet.h"
#include "mailer/request_search.h"
#include "platform/directory.h"
#include "platform/drives.h"

namespace vlm {
namespace {

constexpr auto kTextRequestFile = TextId{35439};
constexpr auto kTextRequested = TextId{35442};
constexpr auto kTextOverTime = TextId{35445};
constexpr auto kTextOverSize = TextId{35448};
constexpr auto kTextOverCount = TextId{35451};
constexpr auto kTextGranted = TextId{35454};
constexpr auto kTextUnavailable = TextId{35457};
constexpr auto kTextSendList = TextId{35460};
constexpr auto kTextListed = TextId{35463};
constexpr auto kTextCannotSend = TextId{35565};

// Stands in when the line reports no speed above zero, so that the speed check and the time
// estimate have a number to work with.
constexpr std::int32_t kAssumedSpeed = 64000;
constexpr std::string_view kReportSubject = "File-request report";

void Note(TextId text, std::string_view detail) { Mailer_Log(text, 2, LogCategory::Request, detail); }

// What is looked for, and named in the report, of a requested name: no file name holds a control byte, and each
// stands for any one character.
std::string AsMask(std::string name) {
    std::ranges::replace_if(
        name, [](char character) { return static_cast<Byte>(character) < ' '; }, '?');
    return name;
}

// The files taken for sending. No two that go out may have one name: the second would be refused, or replace the first.
class Attachments {
public:
    // With byList the files stay where they are and go out by path; without it Add copies them to
    // the send directory.
    Attachments(const Board& board, bool byList) : board_(board), byList_(byList) {}

    // True for the same path only. A file of the same name from another directory gives false here
    // and is then refused by Add.
    bool Has(const std::string& path) const {
        const auto known = paths_.find(KeyOf(path));
        return known != paths_.end() && Str_EqualNoCase(known->second, path);
    }

    [[nodiscard]] bool Add(const std::string& path) {
        const std::string copy = board_.portData.sendDir.str() + KeyOf(path);
        // The send directory is checked even when nothing is copied, since WriteList adds its
        // files to the same list. The copy comes last in the condition, so it never replaces a
        // file found there, and a failed copy leaves nothing recorded.
        if (paths_.contains(KeyOf(path)) || Dos_FileExists(copy) || (!byList_ && !Dos_Copy(path, copy))) return false;
        paths_.emplace(KeyOf(path), path);
        inOrder_.push_back(platform::FullPath(path));
        return true;
    }

    std::optional<std::string> WriteList() const {
        // Without attachments of its own the send directory is all there is to send, and no list
        // is needed.
        if (!byList_ || inOrder_.empty()) return std::nullopt;
        const std::string sendDir = board_.portData.sendDir.str();
        std::string list = board_.portData.tempDir.str() + "BATCH.LST";
        TextWriter file = WriteTextFile(list, TextWriteMode::Rewrite);
        for (const std::string& path : inOrder_) file.WriteLine(path);
        for (const std::string& name : platform::FindNames(sendDir + "*.*")) file.WriteLine(sendDir + name);
        // With a part of the list, buffers would count as sent that never were. Without one the transfer fails.
        if (!file.Close()) Dos_DelFile(list);
        return list;
    }

private:
    // The name in capitals without its directory, so C:\ONE\GAME2.ZIP and C:\TWO\GAME2.ZIP share
    // the key GAME2.ZIP.
    static std::string KeyOf(const std::string& path) { return Str_Upper(Dos_ExtractName(platform::FullPath(path))); }

    const Board& board_;
    bool byList_;
    std::map<std::string, std::string> paths_;
    std::vector<std::string> inOrder_;
};

// Grants files within the limits of one netcall.
class Allowance {
public:
    Allowance(const MailerRec& limits, std::int32_t speed, Attachments& attachments)
        : limits_(limits), speed_(speed), attachments_(attachments) {}

    // Gives the report's line.
    std::string Grant(const std::string& path) {
        const std::string name = Dos_ExtractName(path);
        const auto file = platform::Stat(path);
        if (!file || file->isDirectory()) return name + Lang_SysText(kTextUnavailable);
        const std::int32_t seconds = Xfer_EstimateSeconds(speed_, file->size);
        // Worked out in 64 bits, so a large number of minutes cannot overflow. A total that just
        // reaches the limit still passes.
        if (seconds_ + seconds > std::int64_t{limits_.requestMaxMinutes} * kSecsPerMinute) {
            return name + Lang_SysText(kTextOverTime);
        }
        // The division rounds down. With a limit of 4, a first file of 3000 bytes counts as 2 and
        // passes; a second makes 6000 bytes, counts as 5 and is refused.
        if ((bytes_ + file->size) / 1024 > limits_.requestMaxKb) return name + Lang_SysText(kTextOverSize);
        if (files_ >= limits_.requestMaxFiles) return name + Lang_SysText(kTextOverCount);
        // Comes after the limits because Add may copy the file: one that is over a limit must not
        // end up in the send directory.
        if (!attachments_.Add(path)) return name + Lang_SysText(kTextUnavailable);

        Note(kTextGranted, path);
        ++files_;
        bytes_ += file->size;
        seconds_ += seconds;
        return name + ' ' + Str_LongToWidth(file->size, 9) + " Bytes";
    }

private:
    const MailerRec& limits_;
    std::int32_t speed_;
    Attachments& attachments_;
    std::int32_t files_ = 0;
    std::int64_t bytes_ = 0;
    std::int64_t seconds_ = 0;
};

std::optional<std::string> SysopText(const Board& board, std::string_view name) {
    const std::string path = board.portData.textDir.str().append(name);
    auto text = Dos_FileExists(path) ? Dos_ReadWholeFile(path) : std::nullopt;
    // A closing Ctrl-Z, the DOS end-of-file mark, would otherwise stand in the middle of the
    // report once lines are added behind the text.
    if (text && text->ends_with('\x1A')) text->pop_back();
    return text;
}

// The text file that tells why requests are refused; empty when they are not.
std::string_view RefusalFile(const MailerRec& settings, const SystemRec& system, std::int32_t speed) {
    if (!settings.requestsOn) return "NOREQ.TXT";
    if (speed < settings.requestMinSpeed) return "SLOWREQ.TXT";
    return settings.requestsRestricted && (system.unlisted || !system.mayRequestFiles) ? "LISTREQ.TXT" : "";
}

// Gives the report, if there is to be one.
std::optional<std::string> AnswerRequests(const Mailer& mailer, const SystemRec& system, const std::string& requestFile,
                                          Attachments& attachments) {
    const std::int32_t speed = mailer.line.connectSpeed() > 0 ? mailer.line.connectSpeed() : kAssumedSpeed;
    if (const auto refusal = RefusalFile(mailer.settings, system, speed); !refusal.empty()) {
        // With no such text file there is no report, and the refusal stays silent.
        return SysopText(mailer.board, refusal);
    }
    std::string report = SysopText(mailer.board, "FILEREQ.TXT").value_or("");
    const RequestSearch search(mailer, system);
    // A negative setting would turn into a huge number as size_t, so it becomes 0. This bounds the
    // hits of one request; Allowance counts over all of them.
    const auto mostHits = static_cast<std::size_t>(std::max(mailer.settings.requestMaxFiles.get(), 0));
    Allowance allowance(mailer.settings, speed, attachments);
    for (const std::string& line : ReadAllLines(requestFile)) {
        // Anything after the first word is ignored: "game2.zip !password" asks for GAME2.ZIP.
        const std::string asked = Str_Upper(Str_ExtractWord(1, Str_Left(line, kMaxText), " \t"));
        if (asked.empty()) continue;
        Note(kTextRequested, asked);
        const std::string word = AsMask(asked);
        const std::vector<std::string> hits = search.Find(word, mostHits);
        if (hits.empty()) report += word + " no file found / kein file gefunden\r\n";
        for (const std::string& path : hits) {
            // A file already taken, from a send list or an earlier request, gets no second line
            // and does not count against the limits again.
            if (!attachments.Has(path)) report += allowance.Grant(path) + "\r\n";
        }
    }
    Dos_DelFile(requestFile);
    return report;
}

std::string SysopAddress(const Board& board, const SystemRec& system) {
    // A system that is not a local sysop gives the first word of its addresses as the domain; the
    // board's default fills in when either way yields nothing.
    std::string domain = system.localSysop ? MailDomain(board, system.addresses) : Str_ExtractWord(1, system.addresses);
    if (domain.empty()) domain = Mailer_DefaultDomain(board);
    return "Sysop@" + system.netName.str() + '.' + domain;
}

bool SendReport(const Mailer& mailer, const SystemRec& system, const std::string& report) {
    const std::string subject(kReportSubject);
    if (Netcall_IsFido(system)) return Fido_WriteToSysop(mailer, system, subject, report);
    const Board& board = mailer.board;
    const std::string sendDir = board.portData.sendDir.str();
    const std::string message = sendDir + "FFFFFFFF.PRV";
    const PackerJob job{.packer = system.packer,
                        .source = message,
                        .destination = Buffer_PackedName(board, system, sendDir + "PP999999")};
    // The packer runs only if the message could be written.
    const bool packed =
        ZcMsg_Write(board, {"Velmora@" + MailDomain(board), SysopAddress(board, system), subject, report}, message) &&
        Packer_Run(board, nullptr, job);
    // Deleted whether or not packing worked: left in the send directory, the unpacked message
    // would be sent as well.
    Dos_Del(message);
    return packed;
}

// The path that a line of a send list names, which may hold wildcards; empty for a line without one.
std::string ListedPath(const Board& board, std::string_view line) {
    std::string path = Str_ExtractWord(1, line, " \t");
    // A path that exists as written is used unchanged; any other goes through Dos_MapDrive.
    return path.empty() || Dos_FileExists(path) ? path : Dos_MapDrive(board, path);
}

void ResolveSendList(const Board& board, const std::string& list, Attachments& attachments) {
    Note(kTextSendList, Dos_ExtractName(list));
    for (const std::string& line : ReadAllLines(list)) {
        const std::string path = ListedPath(board, line);
        if (path.empty()) continue;
        const std::vector<std::string> names = platform::FindNames(path);
        if (names.empty()) Mailer_Complain(kTextCannotSend, path);
        for (const std::string& name : names) {
            const std::string file = Dos_ExtractDir(path) + name;
            // A file that an earlier line already took counts as listed, not as a failure.
            if (attachments.Has(file) || attachments.Add(file)) {
                Note(kTextListed, file);
            } else {
                Mailer_Complain(kTextCannotSend, file);
            }
        }
    }
    // The list lies in the send directory itself and would otherwise go out with the files, and be
    // resolved again by the next call.
    Dos_DelFile(list);
}

}  // namespace

std::int32_t Freq_BytesToSend(const Board& board) {
    const std::string sendDir = board.portData.sendDir.str();
    // The send lists are deleted before sending, so their own size is taken off and the size of
    // what they name is added.
    std::int64_t sum = std::int64_t{Dos_FilesSize(sendDir + "*.*")} - Dos_FilesSize(sendDir + "*.TRA");
    for (const std::string& list : platform::FindNames(sendDir + "*.TRA")) {
        for (const std::string& line : ReadAllLines(sendDir + list)) {
            if (const std::string path = ListedPath(board, line); !path.empty()) sum += Dos_FilesSize(path);
        }
    }
    // The sum runs in 64 bits and is held to the 32-bit range at the end.
    return Saturate32(sum);
}

std::optional<std::string> Freq_Serve(const Mailer& mailer, const SystemRec& system, std::int32_t protocol, Side side) {
    const Board& board = mailer.board;
    const std::string sendDir = board.portData.sendDir.str();
    const std::string receiveDir = board.portData.receiveDir.str();
    // Whether the protocol takes a batch list decides between paths and copies for the whole call.
    Attachments attachments(board, Xfer_ProtocolFlag(board, protocol, ProtocolFile::Port, ProtocolFlag::Batch));

    // The lists come first: a requested file that is copied to the send directory must not pass for one.
    for (const std::string& name : platform::FindNames(sendDir + "*.TRA")) {
        ResolveSendList(board, sendDir + name, attachments);
    }
    if (side == Side::Answering) {
        const auto files = platform::Find(receiveDir + "*.REQ");
        // One request file is served, the first that is a plain file; a directory that fits the
        // mask is passed over.
        if (const auto file = std::ranges::find_if(files, &platform::FileInfo::isPlainFile); file != files.end()) {
            Note(kTextRequestFile, file->name);
            const auto report = AnswerRequests(mailer, system, receiveDir + file->name, attachments);
            // A report that cannot be sent is logged, and the granted files still go out.
            if (report && !SendReport(mailer, system, *report)) Mailer_Complain(kTextCannotSend, kReportSubject);
        }
    }
    return attachments.WriteList();
}

}  // namespace vlm
