/*
 * Tests the engine through its public calls and checks the bytes it leaves in its files. Many
 * tests call Make for a fresh database "T" with one key, change it under the write lock, and
 * compare the outcome with expected keys, page shapes or a std::set. Shape and ExpectSoundPages
 * read the index file itself, so they see a change only once it is written back. Several open
 * blocks in one process stand for several stations. Injected faults stop or fail a change at a
 * chosen write, to test how it is undone.
 */
#include "foundation/isam/engine.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <utility>

#include "foundation/isam/isam_fixture.h"
#include "foundation/isam/var_record.h"

namespace vlm {
namespace {

using platform::Fault;
using platform::InjectFault;
using testing::ElementsAre;
using Texts = std::vector<std::string>;

constexpr int kRecordLength = 24;
// With 10-byte keys a page takes 424 bytes: a 2-byte count, a 4-byte first child and room for 22
// items of 19 bytes, each a record number, a child, a length byte and the text. The offsets and
// item counts below rest on this.
constexpr int kKeyLength = 10;
constexpr auto kDuplicates = IsamDuplicates::Allowed;
constexpr IsamOpenMode kSaveMode{.saveMode = true};

// Works for a call that returns a bool, pointer, optional or length. The error is read only after
// a failure, and a call that succeeds counts as None.
#define EXPECT_FAILS(call, expected) EXPECT_EQ((call) ? IsamCode::None : IsamError(), IsamCode::expected)

class IsamEngineTest : public IsamFixture {
protected:
    void Make(IsamDuplicates duplicates = IsamDuplicates::Refused, IsamOpenMode mode = {}) {
        if (db != nullptr) Isam_CloseFile(db);
        ASSERT_TRUE(Isam_MakeFile("T", {kRecordLength, 1, {{{kKeyLength, duplicates}}}}));
        db = Isam_OpenFile("T", mode);
        ASSERT_NE(db, nullptr);
    }

    // The steps stop at the first failure, so when `work` fails the write lock stays held.
    bool Locked(const std::function<bool()>& work) { return Isam_WriteLockFile(db) && work() && Isam_UnlockFile(db); }

    // `change` is Isam_AddKey or Isam_DeleteKey, which share one signature. Each number serves as
    // record number and, through Key, as text. The whole range runs under one lock.
    bool Range(decltype(Isam_AddKey)& change, int first, int last, int step = 1) {
        return Locked([&] {
            for (int number = first; number <= last; number += step) {
                if (!change(db, 1, number, Key(number))) return false;
            }
            return true;
        });
    }

    static Texts AllKeys(IsamFileBlock* block) {
        Texts keys;
        for (auto entry = Isam_SearchKey(block, 1, ""); entry; entry = Isam_NextKey(block, 1, *entry)) {
            keys.push_back(entry->key);
        }
        // The walk ends on a failed step, and only this class tells the end of the key from a real
        // error.
        EXPECT_EQ(IsamErrorClass(), IsamClass::NotFound);
        return keys;
    }

    static isam::KeyHeader Header() { return Peek<isam::KeyHeader>("T.IX"); }

    // The item counts of the pages in the file, each page before its children.
    static std::vector<int> Shape() {
        const std::string file = GetFile("T.IX");
        std::vector<int> counts;
        const std::function<void(isam::PageNum)> visit = [&](isam::PageNum number) {
            if (number == isam::kNoPage) return;
            // Slot 0 of the file holds the header, so page 1 starts one page size in. This holds
            // for an index with a single key.
            const auto start = static_cast<std::size_t>(number) * isam::PageSize(kKeyLength);
            LeU16 count;
            file.copy(BytesOf(count).data(), sizeof count, start);
            counts.push_back(count);
            for (std::size_t index = 0; index <= count; ++index) {
                Le32 child;
                // The first child lies at 2, before the items. Each other child follows the record
                // number in its item: child 1 at 10, child 2 at 29. A page has one child more than
                // it has items.
                file.copy(BytesOf(child).data(), 4, start + (index == 0 ? 2 : 10 + (index - 1) * (kKeyLength + 9)));
                visit(child);
            }
        };
        visit(Header().root);
        return counts;
    }

    // Every page is either in the tree and at least half full, or on the free chain.
    static void ExpectSoundPages() {
        const std::vector<int> shape = Shape();
        // Page 0 of the shape is the root, which may hold fewer items, so the check starts at 1.
        for (std::size_t page = 1; page < shape.size(); ++page) EXPECT_GE(shape[page], isam::kMinItems);
        const isam::UnitPool pool = Header().pages;
        int free = 0;
        // The first four bytes of a free page link to the next one. Counting against `allocated`
        // ends the loop even when the chain runs in a circle.
        for (int page = pool.freeHead; page > 0 && free <= pool.allocated; ++free) {
            page = Peek<Le32>("T.IX", static_cast<std::size_t>(page) * pool.unitSize);
        }
        EXPECT_EQ(free, pool.freeCount);
        EXPECT_EQ(free + std::ssize(shape), pool.allocated);
    }

    IsamFileBlock* db = nullptr;
    std::string record = std::string(kRecordLength, 'r');
};

TEST_F(IsamEngineTest, LaysOutItsFiles) {
    ASSERT_TRUE(Isam_MakeFile("PLAIN", {21, 0}));
    // The header fills record 0: an empty free chain (-1), no free and no allocated records, the
    // record length 0x15 = 21, no keys, and the modified flag as byte 20. This is why 21 is the
    // shortest record length.
    EXPECT_EQ(GetFile("PLAIN.DAT"), std::string("\xFF\xFF\xFF\xFF\0\0\0\0\0\0\0\0\x15\0\0\0\0\0\0\0\0", 21));
    EXPECT_FALSE(Exists("PLAIN.IX"));

    ASSERT_TRUE(Isam_MakeFile("A.X ; B", {30, 2, {{{10}, {64, kDuplicates}}}}));
    db = Isam_OpenFile("A;B");
    ASSERT_TRUE(Locked([&] { return Isam_AddKey(db, 2, 7, "HI"); }));
    const std::string index = GetFile("B.IX");
    // Each slot holds one page per key: 424 bytes for the 10-byte key and 6 + 22 * 73 = 1612 for
    // the 64-byte key, 2036 together. The file has the header slot and one page slot.
    ASSERT_EQ(index.size(), 2 * 2036U);
    EXPECT_EQ(index.substr(424, 26), std::string("\xFF\xFF\xFF\xFF\0\0\0\0\1\0\0\0\x4C\6\0\0\1\0\0\0\1\0\1\0\0\0", 26));
    // The second key's page starts 424 into slot 1: one item, no first child, record 7, no child,
    // length 2 and the text.
    EXPECT_EQ(index.substr(2036 + 424, 17), std::string("\1\0\0\0\0\0\7\0\0\0\0\0\0\0\2HI", 17));
    EXPECT_EQ(GetFile("A.DIA").size(), 24U);
    EXPECT_EQ(Peek<LeU16>("A.DIA", 1), 2000);
}

TEST_F(IsamEngineTest, RefusesDamagedFilesAtOpen) {
    // Offset 12 of the index is the page size: 425 fits no key length, while 1656 = 6 + 22 * 75
    // would mean 66-byte keys. In the data file, byte 16 is the number of keys and byte 20 the
    // modified flag.
    const std::pair<std::function<void()>, IsamCode> cases[] = {
        {[] { Poke("T.IX", 12, Le32(425)); }, IsamCode::BadPageSize},
        {[] { Poke("T.IX", 12, Le32(1656)); }, IsamCode::BadKeyLengthInFile},
        {[] { Poke("T.DAT", 16, Byte{3}); }, IsamCode::TooManyKeysInFile},
        {[] { Poke("T.DAT", 20, Byte{1}); }, IsamCode::RebuildNeeded},
        {[] { (void)platform::DeleteFile("T.IX"); }, IsamCode::RebuildNeeded},
        {[] { Poke("T.DIA", 1, LeU16(999)); }, IsamCode::JournalUnreadable},
    };
    for (const auto& [damage, code] : cases) {
        Make();
        Isam_CloseFile(db);
        damage();
        EXPECT_EQ(Isam_OpenFile("T"), nullptr);
        EXPECT_EQ(IsamError(), code);
        EXPECT_EQ(IsamErrorClass(), IsamClass::Fatal);
    }
    EXPECT_FAILS(Isam_OpenFile("NONE"), FileNotFound);
    // A failed open must not leave a station file behind.
    EXPECT_FALSE(Exists("NONE.DIA"));

    // A file that may not be written is no busy database, and an index of that kind is not lost.
    for (const char* file : {"T.DAT", "T.IX", "T.DIA"}) {
        Make();
        Isam_CloseFile(db);
        ASSERT_EQ(platform::SetAttributes(file, platform::kAttrReadOnly), platform::DosError::None);
        EXPECT_FAILS(Isam_OpenFile("T"), DosError) << file;
        // DOS error 5 is "access denied". It must come through as such, not as a busy or a damaged
        // database.
        EXPECT_EQ(Isam_SaveStatus().dosError, 5) << file;
        EXPECT_EQ(IsamErrorClass(), IsamClass::Fatal);
        EXPECT_TRUE(Isam_OpenFile("T", {.readOnly = true})) << file;
        // Without this the next round could not make the files again.
        ASSERT_EQ(platform::SetAttributes(file, 0), platform::DosError::None);
    }
}

TEST_F(IsamEngineTest, ChecksEveryCall) {
    EXPECT_FAILS(Isam_Init(IsamLockMode::Dos, 6), AlreadyStarted);
    EXPECT_FAILS(Isam_MakeFile("T", {20, 0}), RecordTooShort);
    EXPECT_FAILS(Isam_MakeFile("T", {21, 3}), TooManyKeys);
    EXPECT_FAILS(Isam_MakeFile("T", {21, 1, {{{66}}}}), BadKeyLength);
    Make();
    EXPECT_FAILS(Isam_AddRec(db, record), WriteLockMissing);
    EXPECT_FAILS(Isam_FindKey(db, 2, "A"), BadKeyNumber);
    ASSERT_TRUE(Isam_WriteLockFile(db));
    // Record 0 is the header, which a caller may not overwrite.
    EXPECT_FAILS(Isam_PutRec(db, 0, record), WriteToHeader);
    EXPECT_FAILS(Isam_GetRec(db, 1, record), ReadBeyondEnd);
    EXPECT_FAILS(Isam_DeleteRec(db, 1), BadRecordNumber);
    EXPECT_FAILS(Isam_AddKey(db, 1, 1, "ELEVEN BYTE"), KeyTooLong);

    // Isam_CloseFile takes the pointer by reference, so a copy is needed to show that the engine
    // still recognises a block it has closed.
    IsamFileBlock* stale = db;
    EXPECT_TRUE(Isam_CloseFile(db));
    EXPECT_FAILS(Isam_CloseFile(stale), NotOpen);
    EXPECT_FAILS(Isam_RecLen(stale), InvalidBlock);
    ASSERT_TRUE(Isam_Exit());
    EXPECT_FAILS(Isam_Init(IsamLockMode::Dos, 5), TooFewBuffers);
    EXPECT_FAILS(Isam_OpenFile("T"), NotStarted);
}

TEST_F(IsamEngineTest, ReusesFreedRecordsLastFirstAndChecksTheChain) {
    Make();
    ASSERT_TRUE(Isam_WriteLockFile(db));
    for (int number = 1; number <= 3; ++number) EXPECT_EQ(Isam_AddRec(db, record), number);
    // The chain now runs from 3 to 1, so 3 is handed out first and leaves 1 at the head.
    ASSERT_TRUE(Isam_DeleteRec(db, 1) && Isam_DeleteRec(db, 3));
    EXPECT_EQ(Isam_AddRec(db, record), 3);

    // Record 1 starts at offset 24, and its link now names record 4, though only three exist. The
    // refused call must leave the chain as it was; with -1, the end mark, record 1 is usable again
    // and the next one is appended as 4.
    Poke("T.DAT", kRecordLength, Le32(4));
    EXPECT_FAILS(Isam_AddRec(db, record), FreeChainDamaged);
    Poke("T.DAT", kRecordLength, Le32(-1));
    EXPECT_EQ(Isam_AddRec(db, record), 1);
    EXPECT_EQ(Isam_AddRec(db, record), 4);
}

TEST_F(IsamEngineTest, SplitsSpreadsBorrowsAndMerges) {
    Make();
    // 22 items fit a page, so the 23rd key splits it into 11 and 11 with one key in the root.
    ASSERT_TRUE(Range(Isam_AddKey, 100, 2300, 100));
    EXPECT_THAT(Shape(), ElementsAre(1, 11, 11));
    // The right page grows to 15 and the left one would reach 23. Instead of a split, the 39 keys
    // are spread: one in the root and 19 on each side.
    ASSERT_TRUE(Range(Isam_AddKey, 2401, 2404) && Range(Isam_AddKey, 1, 12));
    EXPECT_THAT(Shape(), ElementsAre(1, 19, 19));
    // The right page falls to 16 and the left one to 10, below half. It borrows: of 27 keys one
    // stays in the root and 13 go to each side.
    ASSERT_TRUE(Range(Isam_DeleteKey, 2402, 2404) && Range(Isam_DeleteKey, 1, 9));
    EXPECT_THAT(Shape(), ElementsAre(1, 13, 13));
    // Now 10 and 11 items with the root's one make 22, which fit one page. The emptied neighbour
    // and the old root go to the free chain.
    ASSERT_TRUE(Range(Isam_DeleteKey, 2200, 2300, 100) && Range(Isam_DeleteKey, 10, 12));
    EXPECT_THAT(Shape(), ElementsAre(22));
    EXPECT_EQ(Header().pages.freeCount, 2);

    // The last page turns to its left neighbour, and keeps the larger half.
    Make();
    // 23 keys split into 11, 1 and 11; key 1 makes the left page 12, and the last twelve would
    // make the right one 23. Of 36 keys one goes to the root, 17 left and 18 right.
    ASSERT_TRUE(Range(Isam_AddKey, 2, 24) && Range(Isam_AddKey, 1, 1) && Range(Isam_AddKey, 25, 36));
    EXPECT_THAT(Shape(), ElementsAre(1, 17, 18));
}

TEST_F(IsamEngineTest, SearchesAndStepsInByteOrder) {
    Make();
    EXPECT_FAILS(Isam_SearchKeyBefore(db, 1, "A"), NoneBelow);
    ASSERT_TRUE(Isam_WriteLockFile(db));
    const std::string highest = "A" + std::string(kKeyLength - 1, '\xFF');
    // Bytes compare as unsigned, and a text comes before its own extensions. The keys go in
    // backwards, so the order read back is the engine's work.
    const Texts ordered = {"ABC", "ABCD", "ABD", highest, "B", "z", "\xC8"};
    for (auto text = ordered.rbegin(); text != ordered.rend(); ++text) ASSERT_TRUE(Isam_AddKey(db, 1, 1, *text));
    EXPECT_EQ(AllKeys(db), ordered);
    // AllKeys ran off the end, and the next step comes in again at the first key. Likewise the
    // step back from "ABC" fails, and the one after it comes in at the last key.
    EXPECT_EQ(Isam_NextKey(db, 1, {})->key, "ABC");
    EXPECT_FAILS(Isam_PrevKey(db, 1, {}), NoPrevious);
    EXPECT_EQ(Isam_PrevKey(db, 1, {})->key, "\xC8");

    EXPECT_EQ(Isam_SearchKeyAfter(db, 1, highest)->key, "B");
    EXPECT_EQ(Isam_SearchKeyBefore(db, 1, "\xFF")->key, "\xC8");
    EXPECT_FAILS(Isam_SearchKeyAfter(db, 1, "\xC8"), NoneAbove);
    EXPECT_FAILS(Isam_SearchKey(db, 1, "\xFF"), NoneAtOrAbove);
    EXPECT_FAILS(Isam_FindKey(db, 1, "AB"), KeyNotFound);
    EXPECT_FAILS(Isam_AddKey(db, 1, 2, "B"), EntryExists);
    EXPECT_TRUE(Isam_DeleteKey(db, 1, 99, "B"));
    // The delete has changed the key, so this step starts from the entry given, although "B"
    // itself is gone.
    EXPECT_EQ(Isam_PrevKey(db, 1, {"B", 1})->key, highest);
}

TEST_F(IsamEngineTest, AKeyWithDuplicatesMatchesAModel) {
    Make(kDuplicates);
    // Pairs sort by text and then by record number, the same order as the engine's entries.
    std::set<std::pair<std::string, RecNum>> model;
    const auto at = [&](auto place) {
        return place == model.end() ? std::nullopt : std::optional(IsamEntry{place->first, place->second});
    };
    std::mt19937 random(1);
    // The tree first grows, then adds and deletes in balance, then shrinks to nothing. The fixed
    // seed repeats the same run each time.
    for (const unsigned addsInTen : {9U, 5U, 0U}) {
        ASSERT_TRUE(Isam_WriteLockFile(db));
        for (int round = 0; round < 4000; ++round) {
            std::pair entry(Key(static_cast<int>(random() % 900)), static_cast<RecNum>(random() % 9 + 1));
            if (random() % 10 < addsInTen) {
                ASSERT_EQ(Isam_AddKey(db, 1, entry.second, entry.first), model.insert(entry).second);
            } else {
                // Random entries would mostly miss a shrinking set. This takes the largest entry
                // not above the random one, or the first when that lies below them all, so each
                // delete hits until the set is empty.
                if (addsInTen == 0 && !model.empty())
                    entry = *std::prev(model.upper_bound(std::max(entry, *model.begin())));
                ASSERT_EQ(Isam_DeleteKey(db, 1, entry.second, entry.first), model.erase(entry) == 1);
            }
            const std::string& text = entry.first;
            // Record numbers here run from 1 to 9, so 0 lies before and 99 after the duplicates of
            // a text.
            const auto first = model.lower_bound({text, 0});
            ASSERT_EQ(Isam_NextKey(db, 1, {text, entry.second}), at(model.upper_bound(entry)));
            ASSERT_EQ(Isam_FindKey(db, 1, text),
                      first != model.end() && first->first == text ? at(first) : std::nullopt);
            ASSERT_EQ(Isam_SearchKeyAfter(db, 1, text), at(model.upper_bound({text, 99})));
            ASSERT_EQ(Isam_SearchKeyBefore(db, 1, text), first == model.begin() ? std::nullopt : at(std::prev(first)));
        }
        ASSERT_TRUE(Isam_UnlockFile(db));
        ExpectSoundPages();
        EXPECT_EQ(Isam_UsedKeys(db, 1), std::ssize(model));
        // The backward walk must match the model entry by entry, and the step before the first
        // must then fail. With an empty model the search itself fails.
        auto entry = Isam_SearchKeyBefore(db, 1, "Z");
        for (auto place = model.end(); place != model.begin(); entry = Isam_PrevKey(db, 1, *entry)) {
            ASSERT_EQ(entry, at(--place));
        }
        EXPECT_FALSE(entry);
    }
    EXPECT_EQ(Header().root, isam::kNoPage);
}

TEST_F(IsamEngineTest, ReportsHostilePages) {
    constexpr int kPage = isam::PageSize(kKeyLength);
    // Page 1 gets, in turn, a count above 22, a count of zero, itself as first child, a negative
    // child, and 11 as the length of its first text, which lies at 6 + 4 + 4 = 14.
    const std::function<void()> damages[] = {
        [] { Poke("T.IX", kPage, LeU16(23)); },     [] { Poke("T.IX", kPage, LeU16(0)); },
        [] { Poke("T.IX", kPage + 2, Le32(1)); },   [] { Poke("T.IX", kPage + 2, Le32(-5)); },
        [] { Poke("T.IX", kPage + 14, Byte{11}); },
    };
    for (const auto& damage : damages) {
        Make();
        ASSERT_TRUE(Range(Isam_AddKey, 1, 5));
        damage();
        EXPECT_FAILS(Isam_SearchKey(Isam_OpenFile("T"), 1, ""), RebuildNeeded);
    }
}

TEST_F(IsamEngineTest, AFullDiskLeavesTheTreeWhole) {
    Make();
    // The page is full with 22 keys, so the next one needs a new neighbour and a new root. Marking
    // the change beforehand keeps that write out of the fault's count.
    ASSERT_TRUE(Range(Isam_AddKey, 1, 22) && Isam_WriteLockFile(db) && Isam_MarkModified(db));
    InjectFault(Fault::DiskFull, 2);  // room for one of the two new pages
    EXPECT_FAILS(Isam_AddKey(db, 1, 23, Key(23)), DiskFull);
    EXPECT_FAILS(Isam_AddRec(db, record), DiskFull);
    EXPECT_TRUE(Isam_UnlockFile(db));
    InjectFault(Fault::None);
    EXPECT_TRUE(Range(Isam_AddKey, 23, 23));
    // Counts tree and free pages against those allocated, so a page obtained before the disk was
    // full may not be lost.
    ExpectSoundPages();
    EXPECT_EQ(Peek<isam::DataHeader>("T.DAT").records.allocated, 0);
}

TEST_F(IsamEngineTest, StationsExcludeEachOtherAndSeeEachOthersChanges) {
    Make();
    IsamFileBlock* other = Isam_OpenFile("T");
    IsamFileBlock* reader = Isam_OpenFile("T", {.readOnly = true});
    ASSERT_TRUE(Range(Isam_AddKey, 10, 30, 10));
    const auto cursor = Isam_FindKey(other, 1, Key(20));
    EXPECT_EQ(AllKeys(reader).size(), 3U);
    ASSERT_TRUE(Range(Isam_DeleteKey, 20, 20) && Range(Isam_AddKey, 21, 99, 2));
    // The other station's place is out of date, so it steps from the entry passed in: key 20 is
    // gone, and 21 follows.
    EXPECT_EQ(Isam_NextKey(other, 1, *cursor)->key, Key(21));
    // Keys 10 and 30 remain, and 21 to 99 in steps of two add 40.
    EXPECT_EQ(AllKeys(reader).size(), 42U);

    ASSERT_TRUE(Isam_WriteLockFile(db));
    EXPECT_FAILS(Isam_OpenFile("T"), OpenBusy);
    EXPECT_FAILS(Isam_FindKey(other, 1, Key(10)), AutomaticLockRefused);
    EXPECT_FAILS(Isam_ReadLockFile(other), ReadLockRefused);
    EXPECT_EQ(IsamErrorClass(), IsamClass::Busy);
    EXPECT_TRUE(Isam_FindKey(Isam_OpenFile("T", {.unlockedRead = true}), 1, Key(10)));
    // Asking for the read lock while holding the write lock steps down to it: others may read
    // again, but not write.
    ASSERT_TRUE(Isam_ReadLockFile(db));
    EXPECT_TRUE(Isam_FindKey(other, 1, Key(10)));
    EXPECT_FAILS(Isam_WriteLockFile(other), WriteLockRefused);

    // `db`, `other` and `reader` are the first three stations. The unlocked reader is not counted
    // among the 20.
    for (int station = 4; station <= 20; ++station) ASSERT_TRUE(Isam_OpenFile("T"));
    EXPECT_FAILS(Isam_OpenFile("T"), NoFreeStation);
    Isam_CloseFile(other);
    EXPECT_TRUE(Isam_OpenFile("T"));
}

TEST_F(IsamEngineTest, PreparesTheStationFileForItsMode) {
    Make(IsamDuplicates::Refused, {.shared = false});
    // A database opened for one station alone takes changes without a lock, and its modified flag
    // stays set on disk meanwhile.
    EXPECT_TRUE(Isam_AddKey(db, 1, 1, "A"));
    EXPECT_EQ(Peek<isam::DataHeader>("T.DAT").modified, 1);
    EXPECT_FAILS(Isam_OpenFile("T", {.readOnly = true}), StationFileUnusable);
    ASSERT_TRUE(Isam_Exit() && Isam_Init(IsamLockMode::SingleUser, 6));
    EXPECT_TRUE(Isam_FindKey(Isam_OpenFile("T"), 1, "A"));
    EXPECT_EQ(GetFile("T.DIA").size(), 4U);
    ASSERT_TRUE(Isam_Exit() && Isam_Init(IsamLockMode::NetWare, 6));
    EXPECT_TRUE(Isam_FindKey(Isam_OpenFile("T"), 1, "A"));
    EXPECT_EQ(GetFile("T.DIA").size(), 24U);
}

class IsamSaveModeTest : public IsamEngineTest {
protected:
    // Adding key 23 splits the root with two pages from the free chain; deleting it merges them again.
    void Prepare(bool withKey23) {
        Make(IsamDuplicates::Refused, kSaveMode);
        // Key 23 is added in both cases, so that the pages it needs already exist; deleting it
        // again leaves two of them on the free chain.
        ASSERT_TRUE(Range(Isam_AddKey, 1, 23) && (withKey23 || Range(Isam_DeleteKey, 23, 23)));
    }
    bool Toggle(bool withKey23) { return (withKey23 ? Isam_DeleteKey : Isam_AddKey)(db, 1, 23, Key(23)); }
};

TEST_F(IsamSaveModeTest, AKilledChangeIsUndoneByTheNextToOpenOrLock) {
    for (const bool withKey23 : {false, true}) {
        // Each round kills the change one write later, until a round finishes before its fault is
        // reached.
        for (int write = 1;; ++write) {
            SCOPED_TRACE(write);
            Prepare(withKey23);
            const End end = Await(Spawn([&] {
                db = Isam_OpenFile("T", kSaveMode);
                if (!Isam_WriteLockFile(db)) return false;
                // Armed only after the lock, so that the writes of opening and locking do not
                // count.
                InjectFault(Fault::Kill, write);
                return Toggle(withKey23);
            }));
            ASSERT_NE(end, End::Failed);
            // On even rounds a fresh open has to undo the change, on odd rounds the next lock of a
            // station that was open all along.
            if (write % 2 == 0) {
                Isam_CloseFile(db);
                db = Isam_OpenFile("T");
            }
            // A killed change leaves the keys as they were, a finished one has toggled key 23.
            // Starting with 23 keys, that is 23 after a kill and 22 after success.
            EXPECT_EQ(AllKeys(db).size(), withKey23 == (end == End::Killed) ? 23U : 22U);
            ExpectSoundPages();
            if (end == End::Succeeded) {
                // Makes sure that the loop has gone through at least six writes.
                EXPECT_GT(write, 6);
                break;
            }
        }
    }
}

TEST_F(IsamSaveModeTest, AFailedChangeIsUndoneAtOnce) {
    for (const bool withKey23 : {false, true}) {
        Prepare(withKey23);
        ASSERT_TRUE(Isam_WriteLockFile(db));
        for (int write = 1;; ++write) {
            // Each round starts the count afresh under the same lock, so a failed change must
            // leave a state from which the next try can start.
            InjectFault(Fault::FailOnce, write);
            if (Toggle(withKey23)) break;
            ASSERT_EQ(IsamError(), withKey23 ? IsamCode::DeleteKeyUndone : IsamCode::AddKeyUndone);
            ASSERT_EQ(AllKeys(db).size(), withKey23 ? 23U : 22U);
            ExpectSoundPages();
        }
        InjectFault(Fault::None);
    }

    ASSERT_TRUE(Isam_AddRec(db, record) && Isam_AddRec(db, record) && Isam_DeleteRec(db, 1) && Isam_DeleteRec(db, 2));
    InjectFault(Fault::FailOnce, 3);  // the header, after the record has replaced the link
    EXPECT_FAILS(Isam_AddRec(db, record), AddRecUndone);
    InjectFault(Fault::None);
    // Getting 2 and then 1 shows that the undo restored the link in record 2, which the new record
    // had overwritten.
    EXPECT_EQ(Isam_AddRec(db, record), 2);
    EXPECT_EQ(Isam_AddRec(db, record), 1);
}

TEST_F(IsamSaveModeTest, AJournalThatIsCutShortIsUndoneAsFarAsItGoes) {
    Make();
    ASSERT_TRUE(Range(Isam_AddKey, 1, 1));
    // The first item of page 1 while key 1 stands alone. Key 0 is added later and takes its place
    // at the front.
    const std::string item = GetFile("T.IX").substr(isam::PageSize(kKeyLength) + 6, kKeyLength + 9);
    const std::string entry = std::string("\1\0\1\0??", 6) + item + std::string("\1\0\0\0\0\0\0\0", 8);
    ASSERT_TRUE(Range(Isam_AddKey, 0, 0) && Isam_CloseFile(db));
    // One whole entry of 33 bytes and 20 bytes of a second: the whole one is applied, the stub is
    // dropped, and key 0 is gone again.
    PutFile("T.DIA", "?" + entry + entry.substr(0, 20));
    EXPECT_THAT(AllKeys(Isam_OpenFile("T")), ElementsAre(Key(1)));
}

TEST_F(IsamEngineTest, EstimatesPositions) {
    Make();
    EXPECT_FAILS(Isam_ApproxRelPos(db, 1, 0, {}), BadScale);
    EXPECT_FAILS(Isam_ApproxRelPos(db, 1, 10, {}), NoPositionOfKey);
    EXPECT_FAILS(Isam_KeyAtRelPos(db, 1, 11, 10), BadPosition);
    EXPECT_FAILS(Isam_KeyAtRelPos(db, 1, 1, 10), NoKeyAtPosition);

    ASSERT_TRUE(Range(Isam_AddKey, 1, 9));
    // Nine keys leave ten gaps, so key 3 lies at three tenths of 99, or 29.7.
    EXPECT_EQ(Isam_ApproxRelPos(db, 1, 99, {Key(3), 3}), 30);
    EXPECT_EQ(Isam_KeyAtRelPos(db, 1, 0, 99), IsamEntry{});
    EXPECT_EQ(Isam_KeyAtRelPos(db, 1, 99, 99)->key, Key(9));

    ASSERT_TRUE(Range(Isam_AddKey, 10, 23));
    EXPECT_EQ(Isam_ApproxRelPos(db, 1, 35, {Key(1), 1}), 1);
    // Key 12 is alone in the root with 11 keys on either side, so it lies at half of 35, or 17.5.
    // The two calls only estimate and are not exact inverses: key 17 lies at 26, yet place 25
    // leads to it.
    EXPECT_EQ(Isam_ApproxRelPos(db, 1, 35, {Key(12), 12}), 18);
    EXPECT_EQ(Isam_ApproxRelPos(db, 1, 35, {Key(17), 17}), 26);
    EXPECT_EQ(Isam_KeyAtRelPos(db, 1, 1, 35)->key, Key(2));
    EXPECT_EQ(Isam_KeyAtRelPos(db, 1, 25, 35)->key, Key(17));
    EXPECT_EQ(Isam_KeyAtRelPos(db, 1, 35, 35)->key, Key(23));
}

TEST_F(IsamEngineTest, ReadsChainsOfSections) {
    Make();
    // A section is one record: 18 bytes of text, a 2-byte count and the 4-byte number of the next
    // section, where 0 ends the chain.
    const auto section = [](std::string text, char count, char next) {
        text.resize(kRecordLength - 6, '.');
        return text + std::string{count, 0, next, 0, 0, 0};
    };
    ASSERT_TRUE(Locked([&] {
        return Isam_AddRec(db, section("0123456789abcdefgh", 18, 2)) && Isam_AddRec(db, section("-rest", 4, 0)) &&
               Isam_AddRec(db, section("", 0, 3)) && Isam_AddRec(db, section("", 19, 0));
    }));
    std::string data(40, ' ');
    // The first byte of a following section is not data, so "-rest" adds only the 4 bytes "rest"
    // to the first 18.
    EXPECT_EQ(data.substr(0, VRec_GetPlain(db, 1, data)), "0123456789abcdefghrest");
    EXPECT_TRUE(IsamOK());
    EXPECT_FALSE(Isam_NetFlag2(db));
    EXPECT_EQ(VRec_GetPlain(db, 1, std::span(data).first(20)), 20U);
    // Record 3 names itself as the next section, and record 4 claims 19 bytes where 18 fit.
    EXPECT_FAILS(VRec_GetPlain(db, 3, data), RebuildNeeded);
    EXPECT_FAILS(VRec_GetPlain(db, 4, data), RebuildNeeded);

    auto holder = platform::File::Open("T.DAT", platform::OpenMode::ReadWrite);
    // Another handle locks the first four bytes of record 1. The read still returns the full
    // length, but only the text from byte 4 on is compared; `data` is blanked so that the earlier
    // read cannot pass for this one.
    ASSERT_EQ(holder->Lock(kRecordLength, 4), platform::DosError::None);
    data.assign(40, ' ');
    EXPECT_EQ(VRec_Get(db, 1, data, true), 22U);
    EXPECT_EQ(IsamError(), IsamCode::ReadAlthoughLocked);
    EXPECT_EQ(data.substr(4, 18), "456789abcdefghrest");
}

}  // namespace
}  // namespace vlm
