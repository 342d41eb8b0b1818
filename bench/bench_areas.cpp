// Four times the entries may cost five times the time: the peer of each row is the same work on a quarter of them.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>

#include "areas/factory.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "measure.h"

namespace vlm {
namespace {

constexpr double kMostRatio = 5;
constexpr int kRounds = 5;
// Both list sizes get the same 50 deletions, so a slower big list shows a cost that depends on its
// length. Must not exceed the smaller list, 5000 / 4 = 1250 files.
constexpr int kDeletions = 50;

using Timings = std::map<std::string, double>;

// Not an assert: the calls that do the work stand in its argument, and they must run in every
// build.
void Check(bool succeeded) {
    if (!succeeded) std::abort();
}

// The best of the rounds is the one that the machine's other work disturbed least.
template <typename Work>
void Time(Timings& timings, const std::string& name, Work work) {
    const double seconds = bench::Seconds(work);
    // The first round inserts its own time, so the minimum below changes nothing then. Later
    // rounds find the entry and can only lower it.
    double& best = timings.try_emplace(name, seconds).first->second;
    best = std::min(best, seconds);
}

AreaRec EmptyArea(AreaType type) {
    const AreaRec area{.name = "/BENCH", .number = "01000000", .dir = "C:\\BENCH\\", .type = type};
    // Both sizes and all rounds share this one directory, so it is cleared before each base is
    // built.
    Check(MakeDir(area.dir));
    Dos_ClearDir(area.dir, false);
    return area;
}

void Post(AreaBase& base, int number) {
    Check(base.InitNew());
    base.SetFrom("joe@far.away");
    base.SetTo("/BENCH");
    base.SetSubject("Message " + std::to_string(number));
    base.SetMsgId(base.LocalAddress());
    for (int line = 0; line < 10; ++line) base.WriteLine(std::string(70, 'x'), TextPart::Body);
    Check(base.WriteNew());
}

// The order of the rows matters: the first one posts the messages that the others list, export and
// pack.
void TimeMessages(Databases& databases, int count, Timings& timings) {
    const AreaBasePtr base = Base_Open(databases, EmptyArea(AreaType::ZConnect), OpenMode::WriteMany);
    // Seeks the entries by number, from 1 to `count`. A failed seek skips the step and aborts.
    const auto forEach = [&](auto step) {
        for (int entry = 1; entry <= count; ++entry) Check(base->Seek(entry) && step());
    };
    Time(timings, "post messages", [&] {
        for (int entry = 1; entry <= count; ++entry) Post(*base, entry);
    });
    Time(timings, "list messages", [&] { forEach([&] { return !base->GetSubject(true, 40, true).empty(); }); });
    Time(timings, "export messages", [&] {
        CachedFile output;
        CachedFile form;
        // The template is written here, before the first entry is exported. Opening both files is
        // part of the measured time.
        Check(output.Open("C:\\BENCH\\EXPORT.TXT") && form.Open("C:\\BENCH\\FORM.ASC") &&
              form.C_WriteLn("%NR!6 %FROM to %TO, %MSGDATE: %SUBJ"));
        forEach([&] { return base->Export(output, {.messageTemplate = &form}); });
    });
    Time(timings, "pack messages", [&] {
        Check(base->PackBegin());
        forEach([&] { return base->PackCopy(); });
        Check(base->PackEnd());
    });
}

void TimeFilesBbs(Databases& databases, int count, Timings& timings) {
    const AreaRec area = EmptyArea(AreaType::FilesBbs);
    std::string list;
    for (int file = 0; file < count; ++file) {
        const std::string name = "F" + std::to_string(file) + ".ZIP";
        Check(static_cast<bool>(Dos_Rewrite(area.dir.str() + name)));
        list += name + " [00] A file with a description of the usual length\r\n";
    }
    Check(Dos_WriteWholeFile(area.dir.str() + "FILES.BBS", list));

    // Declared outside the timed work, since the second row deletes from the base that the first
    // one opened.
    AreaBasePtr base;
    Time(timings, "open FILES.BBS", [&] { base = Base_Open(databases, area, OpenMode::Single); });
    Time(timings, "delete 50 from FILES.BBS", [&] {
        for (int entry = 1; entry <= kDeletions; ++entry) {
            Check(base->Seek(entry));
            base->DeleteEntry();
            // Each deletion is written by itself, so the row measures 50 separate rewrites and not
            // one for all.
            Check(base->RewriteHeader());
        }
    });
}

void Compare(Databases& databases, void (*measure)(Databases&, int, Timings&), int count) {
    Timings few;
    Timings many;
    for (int round = 0; round < kRounds; ++round) {
        // Small and large runs alternate, so that a slow spell of the machine is likely to hit
        // both. For 40000 entries the peer has 10000.
        measure(databases, count / 4, few);
        measure(databases, count, many);
    }
    for (const auto& [name, seconds] : many) {
        bench::Report(name + ", " + std::to_string(count) + " entries", seconds, std::to_string(count / 4) + " entries",
                      few.at(name), kMostRatio);
    }
}

}  // namespace
}  // namespace vlm

int main() {
    vlm::Board board{.port = 1};
    board.portData.tempDir = "C:\\";
    // Gives the entries of the drive map consecutive letters, beginning with A.
    std::iota(board.portData.driveMap.begin(), board.portData.driveMap.end(), 'A');
    vlm::Databases databases(board);
    vlm::Compare(databases, vlm::TimeMessages, 40000);
    vlm::Compare(databases, vlm::TimeFilesBbs, 5000);
}
