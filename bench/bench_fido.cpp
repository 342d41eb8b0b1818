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
constexpr int kSlices = 100;
constexpr int kLists = 20;

void Require(bool succeeded) {
    if (!succeeded) std::abort();
}

// One base, and the time that it has cost.
class Run {
public:
    Run(Databases& databases, AreaType type, int count) : count_(count) {
        const std::string directory = "C:\\FIDO" + std::to_string(count) + "\\";
        Require(MakeDir(directory));
        Dos_ClearDir(directory, false);
        const AreaRec area{.name = "/BENCH",
                           .number = "01000000",
                           .dir = type == AreaType::Squish || type == AreaType::Jam ? directory + "BASE" : directory,
                           .baseNumber = 1,
                           .type = type};
        base_ = Base_Open(databases, area, OpenMode::WriteMany);
    }

    void WriteSlice() {
        writing_ += bench::Seconds([&] {
            for (int n = 0; n < count_ / kSlices; ++n) {
                Require(base_->InitNew());
                base_->SetFrom("Joe@2:240/1");
                base_->SetSubject("Message " + std::to_string(n));
                base_->WriteLine("One line", TextPart::Body);
                Require(base_->WriteNew());
            }
        });
    }

    // By number, as the lists of the box do it. The best time is the one that other work disturbed least.
    void List() {
        int listed = 0;
        const auto list = [&] {
            for (int next = 1; next <= base_->Count() && base_->Seek(next); next = base_->CurNum() + 1) {
                listed += base_->GetSubject(true, 40, true).empty() ? 0 : 1;
            }
        };
        listing_ = std::min(listing_, bench::Seconds(list));
        Require(listed == count_);
    }

    double writing() const { return writing_; }
    double listing() const { return listing_; }

private:
    int count_;
    AreaBasePtr base_;
    double writing_ = 0;
    double listing_ = 1e9;
};

// The two bases grow side by side, so that a busy disk delays both alike: each Hudson message waits for it.
void Compare(Databases& databases, const std::string& format, AreaType type) {
    Run few(databases, type, kFew);
    Run many(databases, type, kMany);
    for (int slice = 0; slice < kSlices; ++slice) {
        few.WriteSlice();
        many.WriteSlice();
    }
    for (int round = 0; round < kLists; ++round) {
        few.List();
        many.List();
    }
    const std::string ours = " " + std::to_string(kMany) + " messages";
    const std::string peer = std::to_string(kFew) + " messages";
    bench::Report(format + ": write" + ours, many.writing(), peer, few.writing(), kMostRatio);
    bench::Report(format + ": list" + ours, many.listing(), peer, few.listing(), kMostRatio);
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
    vlm::Compare(databases, "Hudson", vlm::AreaType::Hudson);
}
