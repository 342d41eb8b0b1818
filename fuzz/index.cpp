// The files of the databases: an indexed one with its journal, a bit matrix and a hashed one.
#include <array>
#include <tuple>

#include "foundation/isam/engine.h"
#include "foundation/isam/hash_db.h"
#include "foundation/isam/isam_table.h"
#include "foundation/isam/matrices.h"
#include "foundation/isam/var_record.h"
#include "foundation/records/record_types.h"
#include "foundation/util/crc32.h"
#include "foundation/util/strings.h"
#include "sandbox.h"
#include "target.h"

namespace vlm::fuzz {
namespace {

constexpr int kRecords = 40;
const std::string kDirectory = "C:\\DB\\";
const std::string kIndexed = kDirectory + "TREE";
const std::string kMatrix = kDirectory + "BITS";

struct SmallRec {
    IsamRecHead head;
    PString<2> name;
    Reserved<16> rest{};
};

// Two digits for any number from 0 up, so the result fits SmallRec::name: 7 gives "17". Names
// repeat after 90 numbers, as 0 and 90 both give "10"; the numbers used here stay below 65 and so
// are distinct.
std::string Name(int number) { return std::to_string(10 + number % 90); }

// Both keys come from the name: key 1 is all of it, key 2 its first character. The record "17" is
// found under "17" and under "1". Key 2 has to allow duplicates, since the names "10" to "49"
// share four first digits.
class SmallDb final : public IsamTable<SmallRec> {
public:
    explicit SmallDb(const Board& board) : IsamTable(board, kIndexed) {
        KeyDesc_Set(1, 2);
        KeyDesc_Set(2, 1, IsamDuplicates::Allowed);
    }
    std::string KeyText(const SmallRec& record, int keyNumber) const override {
        return record.name.str().substr(0, keyNumber == 1 ? 2 : 1);
    }
    bool KeySkipped(int keyNumber) const override { return keyNumber == 2; }
};

class SmallHash final : public HashDb {
public:
    static constexpr HashLayout kLayout{.bufferSize = 20, .hashSize = 1, .parts = 1};
    using HashDb::HashDb;
    // The first entry that MakeHashed writes has state 1 and so counts as deleted here.
    bool EntryDeleted(const HashEntry& entry) const override { return entry.state > 0; }
};

// Walks one key forwards with its records, then backwards, then tries the searches by neighbour
// and by position. Results are dropped, because the files may hold anything and a failed lookup is
// a proper answer.
void ReadKey(IsamFileBlock* block, int key) {
    std::array<char, 100> record{};
    for (auto entry = Isam_SearchKey(block, key, ""); entry; entry = Isam_NextKey(block, key, *entry)) {
        std::ignore = Isam_GetRec(block, entry->record, record);
    }
    // The loop has no step of its own; the body fetches the entry before and ends the loop when
    // there is none.
    for (auto entry = Isam_SearchKeyBefore(block, key, "\xFF"); entry;) entry = Isam_PrevKey(block, key, *entry);
    std::ignore = Isam_SearchKeyAfter(block, key, Name(7));
    if (const auto middle = Isam_KeyAtRelPos(block, key, 50, 100)) {
        std::ignore = Isam_ApproxRelPos(block, key, 100, *middle);
    }
    std::ignore = VRec_GetPlain(block, key, record);
}

// Enough to merge pages and to split them.
void ChangeKeys(IsamFileBlock* block) {
    const std::array<char, 100> record{};
    for (int number = 0; number < kRecords / 2; ++number) {
        // A name can be missing: MakeIndexed deletes "15", and the input may have damaged the
        // rest.
        const auto entry = Isam_FindKey(block, 1, Name(number));
        if (!entry) continue;
        std::ignore = Isam_DeleteKey(block, 1, entry->record, entry->key);
        // Key 2 holds the first character only, so "17" is taken out as "1"; the record number
        // tells it from the other entries under "1".
        std::ignore = Isam_DeleteKey(block, 2, entry->record, entry->key.substr(0, 1));
        std::ignore = Isam_DeleteRec(block, entry->record);
    }
    // Adds "50" to "74", names that MakeIndexed did not use, and to key 1 only.
    for (int number = kRecords; number < kRecords + 25; ++number) {
        if (const auto added = Isam_AddRec(block, record)) std::ignore = Isam_AddKey(block, 1, *added, Name(number));
    }
}

// Through the engine, as the layer above it ends the program when it cannot open a database.
void UseIndexed(bool journaled) {
    IsamFileBlock* block = Isam_OpenFile(kIndexed, {.saveMode = journaled});
    if (block == nullptr) return;
    // Goes by kIsamMaxKeys and not by the two keys of SmallDb, as the file that describes the keys
    // is itself input.
    for (int key = 1; key <= kIsamMaxKeys; ++key) ReadKey(block, key);
    if (Isam_WriteLockFile(block)) {
        ChangeKeys(block);
        std::ignore = Isam_UnlockFile(block);
    }
    // The block was not null above, so the second half can hold only if the call has cleared it.
    // The order of the two halves matters for that.
    Require(Isam_CloseFile(block) || block == nullptr, "a database can be closed");
}

void UseMatrix() {
    ForwardDb matrix;
    if (!matrix.Open(kMatrix)) return;
    // Gives the new area the opposite of what area 1 has for S11, so either value can get written.
    matrix.SetOn(matrix.NewArea("/NEW"), "S11", !matrix.IfOn(1, "S11"));
    for (int number = 0; number < 6; ++number) std::ignore = matrix.NewSystem("N" + Name(number), false);
    matrix.DeleteSystem("S12");
    matrix.DeleteArea(1);
    // SystemCount() serves as the number of a system here and below, to ask at the upper end of
    // the range.
    if (matrix.B_ReadXBitMask(3)) std::ignore = matrix.B_IfOnXBitMask(matrix.SystemCount());
    matrix.GetSystemName(matrix.SystemCount());
}

void UseHashed(const Board& board) {
    SmallHash hashed(board);
    if (hashed.InitHash(kDirectory, "HASH", SmallHash::kLayout) && hashed.OpenFiles()) {
        std::ignore = hashed.GetRecID("KEY");
    }
}

class Index final : public Target {
public:
    Index() {
        PutFile(kDirectory + "HERE", {});
        MakeIndexed();
        MakeMatrix();
        MakeHashed();
        sandbox_.Keep();
    }

private:
    // The values are the choice at the head of each input, so reordering them changes what stored
    // inputs mean. Uses is the count and has to stay last.
    enum Use : std::size_t { Plain, Journaled, Rebuilt, Matrix, Hashed, Uses };

    // Seeds joins the files in this order and Run spreads the input over them in the same order,
    // so both must use this list. The first three uses share the indexed files.
    static Inputs Files(std::size_t use) {
        if (use == Matrix) return {kMatrix + ".DAT", kMatrix + ".X", kMatrix + ".Y"};
        if (use == Hashed) return {kDirectory + "HASH1.IDX", kDirectory + "HASH1.DAT", kDirectory + "HASH.HAS"};
        return {kIndexed + ".IX", kIndexed + ".DAT", kIndexed + ".DIA"};
    }

    Inputs Seeds() override {
        Inputs seeds;
        for (std::size_t use = 0; use < Uses; ++use) seeds.push_back(Choice(use) + JoinFiles(Files(use)));
        // Only the first of the three files, for an input with fewer parts than there are files.
        seeds.push_back(Choice(Hashed) + JoinFiles({Files(Hashed).front()}));
        seeds.push_back(Choice(Journaled) + HalfChanged());
        return seeds;
    }

    void Run(std::string_view input) override {
        // Undoes what the last run wrote, before the input is laid over the files; otherwise a
        // result would depend on earlier inputs.
        sandbox_.Restore();
        const std::size_t use = TakeChoice(input, Uses);
        SpreadOverFiles(input, Files(use));
        if (use == Matrix) return UseMatrix();
        if (use == Hashed) return UseHashed(sandbox_.board());
        // The temporary table is gone by the end of the condition, so UseIndexed opens the rebuilt
        // files after it. A refused rebuild ends the run.
        if (use == Rebuilt && !SmallDb(sandbox_.board()).Reorg()) return;
        UseIndexed(use == Journaled);
    }

    void MakeIndexed() {
        SmallDb db(sandbox_.board());
        Require(db.OpenFile(), "the database opens");
        for (int number = 0; number < kRecords; ++number) {
            Require(db.Rec_WriteNew(SmallRec{.name = Name(number)}), "the database takes a record");
        }
        // Leaves a gap at "15" and a deleted record in the data file.
        Require(db.DeleteByKey(SmallRec{.name = Name(5)}), "a record can be deleted");
    }

    // The files as a program leaves them that dies with a journal.
    static std::string HalfChanged() {
        IsamFileBlock* block = Isam_OpenFile(kIndexed, {.saveMode = true});
        Require(Isam_WriteLockFile(block) && Isam_AddKey(block, 1, 1, "99"), "the index takes a key");
        // Has to be read while the block is still open and locked; after Isam_CloseFile the change
        // would no longer be half done.
        const std::string files = JoinFiles(Files(Journaled));
        Isam_CloseFile(block);
        return files;
    }

    static void MakeMatrix() {
        ForwardDb matrix;
        Require(XyDb_CreateEmpty(kMatrix) && matrix.Open(kMatrix), "the matrix opens");
        for (int number = 0; number < 5; ++number) {
            // The system comes first, as the first pass switches on the S10 it has just made. The
            // deletions below leave gaps but spare S11 and S12, which UseMatrix names.
            std::ignore = matrix.NewSystem("S" + Name(number), false);
            matrix.SetOn(matrix.NewArea("/" + Name(number)), "S10", true);
        }
        matrix.DeleteArea(2);
        matrix.DeleteSystem("S13");
    }

    // Every bucket leads to a deleted entry, and that to the key.
    static void MakeHashed() {
        const std::array<HashEntry, 2> chain{{{.state = 1, .next = 1}, {Str_Crc32("KEY"), 0, 3, 0, 4}}};
        PutFile(kDirectory + "HASH1.IDX", {BytesOf(chain).data(), sizeof chain});
        PutFile(kDirectory + "HASH1.DAT", "KEYdata");
        PutFile(kDirectory + "HASH.HAS", std::string(1024 * sizeof(Le32), '\0'));
    }

    Sandbox sandbox_;
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Index>(); }

}  // namespace vlm::fuzz
