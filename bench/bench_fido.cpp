// Four times the messages may cost five times the time: the peer of each row is the same work on a quarter of them.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>

#include "areas/factory.h"
#include "foundation/io/dos_files.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "measure.h"

namespace vlm {
namespace {

constexpr int kFew = 5000;
constexpr int kMany = 20000;
constexpr double kMostRatio = 5;
constexpr int kRounds = 3;
constexpr int kListsPerRound = 10;

// The best of the rounds is the one that the machine's other work disturbed least.
struct Best {
    double write = 1e9;
    double list = 1e9;
};

void Require(bool succeeded) {
    if (!succeeded) std::abort();
}

void Measure(Databases& databases, AreaType type, int count, Best& best) {
    const std::string directory = "C:\\FIDO\\";
    Require(MakeDir(directory));
    Dos_ClearDir(directory, false);
    const AreaRec area{.name = "/BENCH",
                       .number = "01000000",
                       .dir = type == AreaType::Squish || type == AreaType::Jam ? directory + "BASE" : directory,
                       .baseNumber = 1,
                       .type = type};
    const AreaBasePtr base = Base_Open(databases, area, OpenMode::WriteMany);
    const auto write = [&] {
        for (int n = 0; n < count; ++n) {
            Require(base->InitNew());
            base->SetFrom("Joe@2:240/1");
            base->SetSubject("Message " + std::to_string(n));
            base->WriteLine("One line", TextPart::Body);
            Require(base->WriteNew());
        }
    };
    // By number, as the lists of the box do it.
    const auto list = [&] {
        int listed = 0;
        for (int next = 1; next <= base->Count() && base->Seek(next); next = base->CurNum() + 1) {
            listed += base->GetSubject(true, 40, true).empty() ? 0 : 1;
        }
        Require(listed == count);
    };
    best.write = std::min(best.write, bench::Seconds(write));
    for (int round = 0; round < kListsPerRound; ++round) best.list = std::min(best.list, bench::Seconds(list));
}

void Compare(Databases& databases, const std::string& format, AreaType type, int rounds = kRounds) {
    Best few;
    Best many;
    for (int round = 0; round < rounds; ++round) {
        Measure(databases, type, kFew, few);
        Measure(databases, type, kMany, many);
    }
    const std::string ours = " " + std::to_string(kMany) + " messages";
    const std::string peer = std::to_string(kFew) + " messages";
    bench::Report(format + ": write" + ours, many.write, peer, few.write, kMostRatio);
    bench::Report(format + ": list" + ours, many.list, peer, few.list, kMostRatio);
}

}  // namespace
}  // namespace vlm

int main() {
    vlm::Board board{.port = 1};
    std::iota(board.portData.driveMap.begin(), board.portData.driveMap.end(), 'A');
    vlm::Databases databases(board);
    vlm::Compare(databases, "Squish", vlm::AreaType::Squish);
    vlm::Compare(databases, "*.MSG", vlm::AreaType::FidoMsg);
    vlm::Compare(databases, "JAM", vlm::AreaType::Jam);
    // Each Hudson message waits for the disk.
    vlm::Compare(databases, "Hudson", vlm::AreaType::Hudson, 1);
}
