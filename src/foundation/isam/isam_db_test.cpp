/*
 * Tests an indexed record table, MemberDb, through its public calls and through the bytes of its
 * files on disk. The fixture gives each test a directory, a board for port 1, one table on it and
 * two strings that collect what is shown and what is logged. Most tests follow the same path: Fill
 * writes numbered records and returns a map of what should be there, the test changes or damages
 * something, and Contents reads the table back by both keys for comparison with that map. Crash
 * tests do their work in forked children that an injected fault or a signal ends, and then reopen
 * the table in the parent, where Restart first frees what port 1 still held.
 */
#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <map>
#include <random>

#include "foundation/io/running_ports.h"
#include "foundation/io/semaphore.h"
#include "foundation/isam/isam_fixture.h"
#include "foundation/isam/isam_table.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

using platform::Fault;
using platform::InjectFault;
using testing::HasSubstr;
using testing::Not;

// The record as it is stored: sizeof(Member) is also the record length given to Isam_MakeFile, so
// a new field changes the file format and the sizes the tests expect.
struct Member {
    IsamRecHead head;
    PString<20> name;
    PString<20> alias;
    Le32 credit;
};

class MemberDb final : public IsamTable<Member> {
public:
    // The key lengths must match the PString<20> fields that KeyText returns. Keys are numbered
    // from 1: key 1 is the name, key 2 the alias.
    explicit MemberDb(const Board& board) : IsamTable(board, "C:\\DB\\MEMBER") {
        KeyDesc_Set(1, 20);
        KeyDesc_Set(2, 20);
    }
    std::string KeyText(const Member& member, int keyNumber) const override {
        return (keyNumber == 1 ? member.name : member.alias).str();
    }
};

using Credits = std::map<std::string, int>;

// Member order matters here. Port() uses running_, the initializer of board calls Port(), and db
// is built from board, so they must be declared in that order.
class IsamDbTest : public IsamFixture {
protected:
    IsamDbTest() {
        PutDirectory("C:\\DB");
        Log_Init();
        // The hooks capture this and append to members of the fixture. The destructor therefore
        // closes the table while the strings still exist and then calls Log_Init again.
        Log_SetHooks({.status = [this](std::string_view text) { shown += text; },
                      .echo = [this](std::string_view text) { logged += text; }});
    }
    ~IsamDbTest() override {
        db.CloseFile();
        Log_Init();
    }

    // A port on which a program of this process runs from now on.
    Board Port(int port) const {
        Board onPort{.port = port};
        onPort.portData.portDir = "C:\\";
        running_.RunOn(onPort);
        return onPort;
    }
    mutable RunningPorts running_;

    // The aliases sort differently from the names.
    static Member Numbered(int number, int credit = 0) {
        // Reversing is one-to-one, so distinct names give distinct aliases and both keys stay
        // unique.
        const std::string name = Key(number);
        return {.name = name, .alias = std::string(name.rbegin(), name.rend()), .credit = credit};
    }

    // Opens the table if it is closed, then adds records 1 to count, each with its own number as
    // credit. Those names must not be in the table yet, since Rec_WriteNew refuses duplicates. In
    // a new table record n gets record number n, which the tests that call the RecNum_ methods
    // rely on.
    Credits Fill(int count) {
        Credits credits;
        EXPECT_TRUE(db.isOpen() || db.OpenFile());
        for (int number = 1; number <= count; ++number) {
            EXPECT_TRUE(db.Rec_WriteNew(Numbered(number, number)));
            credits[Key(number)] = number;
        }
        return credits;
    }

    // What the database holds, once both keys were seen to lead through the same records in order.
    Credits Contents() {
        // Both walks file their credits under the name, even the one that goes by alias, so that
        // the two maps can be compared directly.
        Credits byKey[2];
        for (const int key : {1, 2}) {
            const IsamKeyScope scope(db, key);
            std::string previous;
            for (auto member = db.Rec_Search(""); member; member = db.Rec_Next()) {
                EXPECT_FALSE(member->head.deleted);
                EXPECT_EQ(db.KeyText(*member, key), db.lastKey());
                // Strictly rising keys rule out a record that is met twice. As previous starts
                // empty, an empty key would fail here too.
                EXPECT_LT(previous, db.lastKey());
                previous = db.lastKey();
                byKey[key - 1][member->name.str()] = member->credit;
            }
        }
        EXPECT_EQ(byKey[0], byKey[1]);
        return byKey[0];
    }

    // What start-up does for a port whose program has died.
    void Restart() {
        // Frees the semaphores of port 1 by hand, because a child killed while it worked on this
        // board could not release them. An ASSERT that fails in here leaves only this method, not
        // the calling test.
        db.CloseFile();
        Semaphore_SetPortNone(board);
        ASSERT_TRUE(db.OpenFile());
    }

    std::string shown;
    std::string logged;
    Board board = Port(1);
    MemberDb db{board};
};

TEST_F(IsamDbTest, PortsBeyondTheStationNumbersSeeAndMakeChanges) {
    Credits credits = Fill(30);
    // Opens the files again and again until no station number is left, so the two ports below have
    // to work without one.
    while (Isam_OpenFile("C:\\DB\\MEMBER") != nullptr) {
    }
    ASSERT_EQ(IsamError(), IsamCode::NoFreeStation);

    const Board secondPort = Port(2);
    const Board thirdPort = Port(3);
    MemberDb second(secondPort);
    MemberDb third(thirdPort);
    ASSERT_TRUE(second.OpenFile() && third.OpenFile());
    const std::array<MemberDb*, 3> ports{&db, &second, &third};
    for (int number = 31; number <= 120; ++number) {
        // The ports take turns: 31 % 3 is 1, so second writes 31, third writes 32 and db writes
        // 33. After each write all three must find the new key at once, which fails if a port goes
        // on using an outdated copy of the index.
        ASSERT_TRUE(ports.at(number % 3)->Rec_WriteNew(Numbered(number, number)));
        credits[Key(number)] = number;
        for (MemberDb* port : ports) ASSERT_TRUE(port->ReadByKey(Key(number))) << number;
    }
    EXPECT_EQ(Contents(), credits);

    int walked = 0;
    for (auto member = third.Rec_Search(""); member; member = third.Rec_Next()) ++walked;
    // The 30 records from Fill and the 90 from the loop.
    EXPECT_EQ(walked, 120);
}

TEST_F(IsamDbTest, MakesItsFilesAndReadsChangesAndDeletesByKey) {
    // Even a read-only open makes the files when they are missing. A second open is refused while
    // the table is open, and so is an add.
    ASSERT_TRUE(db.OpenFile(IsamAccess::ReadOnly));
    EXPECT_THAT(shown, HasSubstr("Making database: MEMBER"));
    EXPECT_FALSE(db.OpenFile());
    EXPECT_FALSE(db.Rec_WriteNew(Numbered(1)));
    // The open table holds its semaphore, so port 2 cannot have it exclusively until CloseFile.
    EXPECT_FALSE(Semaphore_Set(Port(2), "I-MEMBER", SemaphoreMode::Exclusive));
    db.CloseFile();

    Fill(3);
    EXPECT_EQ(db.Rec_After(Key(1))->name, Key(2));
    // Rec_Prev steps from the record that Rec_After just found, so these calls depend on their
    // order.
    EXPECT_EQ(db.Rec_Prev()->name, Key(1));
    EXPECT_EQ(db.Rec_Before(Key(3))->name, Key(2));
    EXPECT_FALSE(db.ReadByKey(""));
    EXPECT_TRUE(db.WriteByKey(Numbered(1, 10)));
    // WriteByKey changes a record that exists and does not add one, so number 4 is refused.
    EXPECT_FALSE(db.WriteByKey(Numbered(4)));
    EXPECT_TRUE(db.Update(Key(3), [](Member& member) { member.credit += 30; }));
    EXPECT_TRUE(db.DeleteByKey(Numbered(2)));
    // Deleting leaves the record in its slot with the flag set, and reading by record number still
    // returns it.
    EXPECT_TRUE(db.RecNum_Get(2)->head.deleted);
    // Slot 2 is already deleted, so this is refused, and record 1, whose keys were passed, keeps
    // its credit of 10. Record 3 ends with 3 + 30 = 33.
    EXPECT_FALSE(db.RecNum_Del(Numbered(1), 2));
    EXPECT_EQ(Contents(), (Credits{{Key(1), 10}, {Key(3), 33}}));

    EXPECT_TRUE(db.KeysFreeForNew(Numbered(2)));
    // The alias is empty here, and an empty key does not count as free.
    EXPECT_FALSE(db.KeysFreeForNew({.name = "NEW"}));
    EXPECT_FALSE(db.KeysFreeForNew({.name = "NEW", .alias = Numbered(1).alias}));
    // A changed record may keep its own alias: only a key that belongs to a different record
    // blocks the change, as in the next check.
    EXPECT_TRUE(db.KeysFreeForChange({.name = "NEW", .alias = Numbered(1).alias}, Numbered(1)));
    EXPECT_FALSE(db.KeysFreeForChange(Numbered(3), Numbered(1)));
    db.CloseFile();
    EXPECT_TRUE(Semaphore_Set(Port(2), "I-MEMBER", SemaphoreMode::Exclusive));
    EXPECT_FALSE(db.OpenFile());
}

TEST_F(IsamDbTest, TakesBackWhatFailsAtTheSecondKey) {
    const Credits before = Fill(2);
    // The name is new but the alias belongs to record 1, so the add fails at key 2. By then the
    // record has been given slot 3, which must end up marked as deleted.
    EXPECT_FALSE(db.Rec_WriteNew({.name = "NEW", .alias = Numbered(1).alias}));
    EXPECT_THAT(logged, HasSubstr("Rec_WriteNew_AddKey IsamError:10230 IsamErrorClass:1 Database: MEMBER"));
    EXPECT_TRUE(db.RecNum_Get(3)->head.deleted);
    // The name matches and the alias does not, so the delete fails at key 2 as well. Contents then
    // shows that record 1 can still be reached by both keys.
    EXPECT_FALSE(db.DeleteByKey({.name = Key(1), .alias = "WRONG"}));
    EXPECT_THAT(logged, HasSubstr("RecNum_Del_DelKey IsamError:10220"));
    EXPECT_EQ(Contents(), before);
    EXPECT_TRUE(db.Rec_WriteNew(Numbered(9)));
    // The slot given back by the refused add is used again: the new record gets number 3, not 4.
    EXPECT_EQ(db.lastAdded(), 3);
}

TEST_F(IsamDbTest, ALookUpReportsADamagedIndexButNotAMissingKey) {
    Fill(3);
    // A key that does not exist and a step past the last record are ordinary answers, so they must
    // leave no error in the log.
    EXPECT_FALSE(db.ReadByKey("NONE") || db.Rec_After(Key(3)));
    EXPECT_THAT(logged, Not(HasSubstr("IsamError")));

    db.CloseFile();
    constexpr std::int64_t kRow = 2 * isam::PageSize(20);
    Poke("C:\\DB\\MEMBER.IX", kRow, LeU16(99));  // the root of the names
    ASSERT_TRUE(db.OpenFile());
    EXPECT_FALSE(db.ReadByKey(Key(1)));
    EXPECT_THAT(logged, HasSubstr("Key_Find IsamError:10010 IsamErrorClass:4 Database: MEMBER"));
    EXPECT_FALSE(db.DeleteByKey(Numbered(2)));
    // The delete had to fail before it touched the data. Reading by record number does not need
    // the damaged index.
    EXPECT_EQ(db.RecNum_Get(2)->credit, 2);
}

TEST_F(IsamDbTest, ALockOutlastsTheOperationsInsideIt) {
    Fill(1);
    const Board second = Port(2);
    MemberDb other(second);
    ASSERT_TRUE(other.OpenFile());
    {
        const IsamLock lock(db, IsamLockKind::Read);
        // The write and the read inside the lock must not release it when they finish. If they
        // did, the other port could get in before the scope ends.
        ASSERT_TRUE(lock && db.WriteByKey(Numbered(1, 5)) && db.ReadByKey(Key(1)));
        EXPECT_FALSE(other.ReadByKey(Key(1)));
        EXPECT_FALSE(other.KeysFreeForNew(Numbered(1)));
        EXPECT_FALSE(other.FileLockGlob());
        EXPECT_THAT(logged, HasSubstr("FileLockGlob IsamError:10330 IsamErrorClass:2"));
    }
    EXPECT_EQ(other.ReadByKey(Key(1))->credit, 5);
}

TEST_F(IsamDbTest, RebuildsALostIndexWithoutDeletedRecordsAndDuplicates) {
    Credits expected = Fill(200);
    // RecNum_Write puts the keys of record 1 into slot 6 without an add, so the data file now
    // holds a duplicate. The rebuild has to drop record 5 as deleted and skip record 6 for its
    // key.
    ASSERT_TRUE(db.DeleteByKey(Numbered(5)) && db.RecNum_Write(Numbered(1), 6));
    expected.erase(Key(5));
    expected.erase(Key(6));
    db.CloseFile();
    (void)platform::DeleteFile("C:\\DB\\MEMBER.IX");

    ASSERT_TRUE(db.OpenFile());
    EXPECT_EQ(Contents(), expected);
    EXPECT_THAT(logged, HasSubstr("*.IX file not found, reorg database: C:\\DB\\MEMBER"));
    EXPECT_THAT(logged, HasSubstr("record 6 skipped"));
    // Progress counts the slots of the old file: 7 of 200 is 3.5%, 100 is 50% and 200 is 100%.
    for (const char* progress : {"Reorg: 003.5%\r", "Reorg: 050.0%\r", "Reorg: 100.0%\r"}) {
        EXPECT_THAT(shown, HasSubstr(progress));
    }
    EXPECT_EQ(GetFile("C:\\DB\\MEMBER.DAT").size(), 199 * sizeof(Member));
    // The record that was left out for its key is still there.
    EXPECT_THAT(logged, HasSubstr("Reorg: kept 198 of the 199 records that C:\\DB\\MEMBER.DAT held; the file as it was "
                                  "is C:\\DB\\MEMBER.D01"));
    EXPECT_THAT(platform::FindNames("C:\\DB\\*.*"),
                testing::ElementsAre("MEMBER.D01", "MEMBER.DAT", "MEMBER.DIA", "MEMBER.IX"));
}

TEST_F(IsamDbTest, ARebuildNeverKeepsItsCopyOverAnEarlierOne) {
    const Credits before = Fill(3);
    // The duplicate makes the rebuild leave a record out, and so need a free name for its copy of
    // the old file.
    ASSERT_TRUE(db.RecNum_Write(Numbered(1), 2));
    db.CloseFile();
    const auto copy = [](int number) { return "C:\\DB\\MEMBER.D" + Str_LongToZeroText(number, 2); };
    for (int number = 1; number <= 99; ++number) PutFile(copy(number), "earlier");
    const std::string data = GetFile("C:\\DB\\MEMBER.DAT");
    (void)platform::DeleteFile("C:\\DB\\MEMBER.IX");

    // With all 99 names taken the open must fail and leave both the data file and the earlier
    // copies as they were.
    EXPECT_FALSE(db.OpenFile());
    EXPECT_THAT(logged, HasSubstr("Reorg: C:\\DB\\MEMBER.D01 to C:\\DB\\MEMBER.D99 hold what earlier rebuilds left "
                                  "out, so C:\\DB\\MEMBER.DAT stays as it is: move them away"));
    EXPECT_EQ(GetFile("C:\\DB\\MEMBER.DAT"), data);
    for (int number = 1; number <= 99; ++number) EXPECT_EQ(GetFile(copy(number)), "earlier") << number;

    db.CloseFile();
    (void)platform::DeleteFile(copy(42));
    // Once one name in the middle is free, the rebuild finds it and leaves its neighbour 43 alone.
    // One of the three records is lost to the duplicate key.
    ASSERT_TRUE(db.OpenFile());
    EXPECT_EQ(GetFile(copy(42)), data);
    EXPECT_EQ(GetFile(copy(43)), "earlier");
    EXPECT_EQ(Contents().size(), before.size() - 1);
}

TEST_F(IsamDbTest, DoesNotRebuildUnderAnotherPort) {
    Fill(1);
    // Even a shared hold by another port stops the rebuild. It must be refused before work on
    // PACK_TMP begins, and the table stays usable.
    ASSERT_TRUE(Semaphore_Set(Port(2), "I-MEMBER", SemaphoreMode::Shared));
    EXPECT_FALSE(db.Reorg());
    EXPECT_THAT(shown, Not(HasSubstr("PACK_TMP")));
    EXPECT_TRUE(db.ReadByKey(Key(1)));
}

TEST_F(IsamDbTest, FilesAreMadeOrRebuiltOnlyUnderBothSemaphores) {
    // Each semaphore is held in turn while the other is free, which shows that Init needs both and
    // makes no data file when it lacks one.
    for (const char* semaphore : {"I-MEMBER", "I-PACK_TMP"}) {
        ASSERT_TRUE(Semaphore_New(board) && Semaphore_Set(Port(2), semaphore, SemaphoreMode::Shared));
        EXPECT_FALSE(db.Init());
        EXPECT_FALSE(Exists("C:\\DB\\MEMBER.DAT"));
        ASSERT_TRUE(Semaphore_Set(Port(2), semaphore, SemaphoreMode::Release));
    }
    EXPECT_TRUE(db.Init());
}

TEST_F(IsamDbTest, AChangeThatCannotBeWrittenAtTheUnlockIsAFailure) {
    Fill(1);
    ASSERT_TRUE(db.FileLockGlob() && db.Rec_WriteNew(Numbered(2)));
    // The fault is armed after the add has succeeded and strikes the next write. That write
    // happens in the unlock, so the return value of FileUnlockGlob has to be checked: it tells
    // whether the change reached the disk.
    InjectFault(Fault::FailOnce, 1);
    EXPECT_FALSE(db.FileUnlockGlob());
    EXPECT_THAT(logged, HasSubstr("UnlockFile IsamError:"));
}

TEST_F(IsamDbTest, AReorgThatCannotRenameKeepsTheOldFiles) {
    const Credits expected = Fill(30);
    const std::string index = GetFile("C:\\DB\\MEMBER.IX");
    // A directory now occupies a name the reorg needs for renaming, so it fails after the new
    // files have been built.
    PutDirectory("C:\\DB\\PACK_TMP.OLD");
    EXPECT_FALSE(db.Reorg());
    EXPECT_EQ(GetFile("C:\\DB\\MEMBER.IX"), index);
    EXPECT_EQ(Contents(), expected);
}

TEST_F(IsamDbTest, ADataFileThatHoldsNothingIsRefusedWithWhatToDoAndTheProgramGoesOn) {
    ASSERT_TRUE(Isam_MakeFile(db.name(), {sizeof(Member), 2, {{{20}, {20}}}}));
    for (const std::size_t size : {0, 10}) {
        PutFile("C:\\DB\\MEMBER.DAT", std::string(size, '\0'));
        // Cleared in each round, since the messages of the first size would otherwise satisfy the
        // checks of the second.
        logged.clear();
        EXPECT_FALSE(db.OpenFile()) << size;
        EXPECT_FALSE(db.busy());
        EXPECT_THAT(logged, HasSubstr("OpenFile IsamError:10070"));
        EXPECT_THAT(logged, HasSubstr("C:\\DB\\MEMBER.DAT holds no whole record, so MEMBER cannot be opened"));
        EXPECT_THAT(logged, HasSubstr("copy MEMBER.DAT back from a backup and delete MEMBER.IX"));
        db.CloseFile();
        // Nothing is held for it, and nothing was made in its place.
        EXPECT_TRUE(Semaphore_Set(Port(2), "I-MEMBER", SemaphoreMode::Exclusive));
        EXPECT_TRUE(Semaphore_Set(Port(2), "I-MEMBER", SemaphoreMode::Release));
        // The file keeps its size of 0 or 10 bytes: a data file without records is not replaced by
        // an empty table.
        EXPECT_EQ(GetFile("C:\\DB\\MEMBER.DAT").size(), size);
    }
}

TEST_F(IsamDbTest, DamagedHeadersAndStationFilesAreRebuiltWithEveryRecord) {
    // Each case damages one field or file while the table is closed. The damage adds up only if a
    // rebuild fails to repair it, as all cases work on the same 30 records.
    const struct {
        const char* damage;
        std::function<void()> inflict;
    } cases[] = {
        {"record length", [] { Poke("C:\\DB\\MEMBER.DAT", 12, Le32{100}); }},
        {"key count", [] { Poke("C:\\DB\\MEMBER.DAT", 16, Byte{3}); }},
        {"page size", [] { Poke("C:\\DB\\MEMBER.IX", 12, Le32{425}); }},
        {"station file", [] { PutFile("C:\\DB\\MEMBER.DIA", std::string(40, '\x5A')); }},
    };
    const Credits expected = Fill(30);
    for (const auto& [damage, inflict] : cases) {
        SCOPED_TRACE(damage);
        db.CloseFile();
        inflict();
        logged.clear();
        ASSERT_TRUE(db.OpenFile());
        EXPECT_EQ(Contents(), expected);
        EXPECT_THAT(logged, HasSubstr("OpenFile"));
        // Shows that the rebuilt table takes changes. Adding 31 and deleting it again leaves the
        // contents as the next case expects them.
        ASSERT_TRUE(db.Rec_WriteNew(Numbered(31)) && db.DeleteByKey(Numbered(31)));
    }
    EXPECT_THAT(logged, Not(HasSubstr("HALT")));
}

TEST_F(IsamDbTest, ABrokenFreeChainIsCutOffAndRecordsAreAddedAgain) {
    Credits expected = Fill(10);
    for (const int number : {3, 5}) {
        ASSERT_TRUE(db.DeleteByKey(Numbered(number)));
        expected.erase(Key(number));
    }
    db.CloseFile();
    // The deletes above put two slots on the free chain. This overwrites its start with a number
    // far beyond the ten records.
    Poke("C:\\DB\\MEMBER.DAT", 0, Le32{9999});
    ASSERT_TRUE(db.OpenFile());
    // The add must succeed in spite of the damage: the chain is given up and the record is still
    // stored.
    ASSERT_TRUE(db.Rec_WriteNew(Numbered(11, 11)));
    expected[Key(11)] = 11;
    EXPECT_THAT(logged, HasSubstr("IsamError:10170"));
    EXPECT_THAT(logged, HasSubstr("Free chain damaged"));
    EXPECT_EQ(Contents(), expected);
    ASSERT_TRUE(db.Reorg());
    EXPECT_EQ(Contents(), expected);
}

TEST_F(IsamDbTest, AReorgThatFailsOrIsKilledAtAnyWriteLosesNothing) {
    const Credits expected = Fill(24);
    for (const Fault fault : {Fault::DiskFull, Fault::FailOnce, Fault::Kill}) {
        // Each round lets the fault strike one write later. When write exceeds the number of
        // writes a reorg makes, the fault no longer strikes, the child succeeds and the loop ends.
        for (int write = 1;; ++write) {
            SCOPED_TRACE(write);
            db.CloseFile();
            const End end = Await(Spawn([&] {
                InjectFault(fault, write);
                const bool rebuilt = db.Reorg();
                // A reorg may get over a fault and still return true. That must not end the loop
                // early, so a round in which the fault struck does not count as a success.
                return rebuilt && !platform::FaultStruck();
            }));
            Restart();
            ASSERT_EQ(Contents(), expected);
            if (end == End::Succeeded) {
                // Guards against a loop that ends too soon: at least 48 different writes must have
                // been hit.
                EXPECT_GT(write, 48);
                break;
            }
        }
    }
    // The loop checks the records that are left, not what Reorg reported. Here the failure itself
    // has to be reported.
    InjectFault(Fault::DiskFull, 30);
    EXPECT_FALSE(db.Reorg());
}

TEST_F(IsamDbTest, AWriterKilledAtAnyWriteLosesNoCommittedRecord) {
    // A split; a merge; a refused record in a slot below that of its rival; an add from the free chains.
    const std::function<bool()> steps[] = {
        [&] { return db.Rec_WriteNew(Numbered(23, 23)); },
        [&] { return db.DeleteByKey(Numbered(1)); },
        [&] { return !db.Rec_WriteNew({.name = "RIVAL", .alias = Numbered(9).alias}); },
        [&] { return db.Rec_WriteNew(Numbered(24, 24)); },
    };
    for (int write = 1;; ++write) {
        SCOPED_TRACE(write);
        db.CloseFile();
        ASSERT_TRUE(db.MakeDatabase());
        // states[n] is what the table holds after n steps. The third step is a refused add, so
        // states[3] equals states[2].
        std::vector<Credits> states(2, Fill(22));
        states[1][Key(23)] = 23;
        states.emplace_back(states.back()).erase(Key(1));
        states.push_back(states.back());
        states.emplace_back(states.back())[Key(24)] = 24;
        db.CloseFile();

        PutFile("COMMITS", "");
        const End end = Await(Spawn([&] {
            std::FILE* commits = std::fopen(platform::HostPath("COMMITS")->c_str(), "w");
            InjectFault(Fault::Kill, write);
            return db.OpenFile() && std::ranges::all_of(steps, [&](const auto& step) {
                       // One dot is written after each finished step. It is flushed at once
                       // because a killed process loses what its stdio buffer still holds.
                       return step() && std::fputc('.', commits) != EOF && std::fflush(commits) == 0;
                   });
        }));
        // A kill is expected, but a step that returns false without one is a real failure.
        ASSERT_NE(end, End::Failed);
        Restart();
        const std::size_t committed = GetFile("COMMITS").size();
        // The step that was cut short may have taken effect or not. If the child dies during the
        // delete, COMMITS holds one dot and the table must match states[1] or states[2]. The min
        // keeps the index at 4 when all steps are done.
        ASSERT_THAT(Contents(), testing::AnyOf(states[committed], states[std::min(committed + 1, std::size(steps))]));
        ASSERT_TRUE(db.Rec_WriteNew(Numbered(99)));
        if (end == End::Succeeded) break;
    }
}

TEST_F(IsamDbTest, ASurvivorDoesNotCoverUpADeadWriter) {
    const Credits expected = Fill(3);
    const Board second = Port(2);
    ASSERT_EQ(Await(Spawn([&] {
                  MemberDb other(second);
                  // The child dies inside its lock, after deleting record 3 and adding it again
                  // with the same credit. The expected contents are therefore the same map as
                  // before.
                  return other.OpenFile() && other.FileLockGlob() && other.DeleteByKey(Numbered(3)) &&
                         other.Rec_WriteNew(Numbered(3, 3)) && raise(SIGKILL) == 0;
              })),
              End::Killed);
    // A change that touches no key still goes through, but an add must be refused until the index
    // has been rebuilt.
    EXPECT_TRUE(db.WriteByKey(Numbered(1, 1)));
    EXPECT_FALSE(db.Rec_WriteNew(Numbered(4)));
    EXPECT_EQ(IsamError(), IsamCode::RebuildNeeded);

    // Port 2 was set up in the parent and so still counts as running. Its semaphores have to be
    // freed by hand before the rebuild can start.
    Semaphore_SetPortNone(second);
    Restart();
    EXPECT_EQ(Contents(), expected);
    EXPECT_TRUE(db.Rec_WriteNew(Numbered(4)));
}

// Letting go for another port's rebuild is seen with the real programs: forked stations share their files.
TEST_F(IsamDbTest, APortThatKeepsTheDatabaseOpenHealsItWhenNoOtherPortHasIt) {
    Credits expected = Fill(4);
    ASSERT_EQ(Await(Spawn([&] {
                  // The board is made inside the child, so the program on port 2 dies with it.
                  // KeepOpen can then find out for itself that the port is dead.
                  const Board second = Port(2);
                  MemberDb other(second);
                  return other.OpenFile() && other.FileLockGlob() && other.DeleteByKey(Numbered(4)) &&
                         raise(SIGKILL) == 0;
              })),
              End::Killed);
    expected.erase(Key(4));

    // While a running port has the database too, the rebuild waits for the next port that opens it. The dead
    // one does not count.
    ASSERT_TRUE(Semaphore_Set(Port(3), "I-MEMBER", SemaphoreMode::Shared));
    // KeepOpen succeeds but does not rebuild while port 3 holds the semaphore, which is why the
    // add below is still refused.
    ASSERT_TRUE(db.KeepOpen());
    EXPECT_FALSE(db.Rec_WriteNew(Numbered(5)));
    ASSERT_TRUE(Semaphore_Set(Port(3), "I-MEMBER", SemaphoreMode::Release));
    ASSERT_TRUE(db.KeepOpen());
    EXPECT_THAT(logged, HasSubstr("port 2 runs no program, freed what it held: I-MEMBER"));
    EXPECT_THAT(logged, HasSubstr("A port died while it changed the database, which is rebuilt: MEMBER"));
    EXPECT_EQ(Contents(), expected);
    EXPECT_TRUE(db.Rec_WriteNew(Numbered(5)));
}

TEST_F(IsamDbTest, TwentyNinePortsReadAndWriteAtOnceAndNoneIsRefused) {
    constexpr int kPorts = 29;
    UseRealClock();
    Credits expected = Fill(1);
    // Closed before the forks, so that the children do not start with an open table and the parent
    // opens it later among running readers.
    db.CloseFile();
    PutFile("GO", "");

    // All but one have the database open, and all of them read under a lock for a while, as a listing does, while
    // the last one opens and reads. Eight have no station number.
    std::vector<pid_t> children;
    for (int port = 2; port <= kPorts; ++port) {
        children.push_back(Spawn([&] {
            const Board own = Port(port);
            MemberDb shared(own);
            if (!shared.OpenFile()) return false;
            while (GetFile("GO").empty()) platform::Sleep(std::chrono::milliseconds(10));
            if (!shared.FileLockGlob(IsamLockKind::Read) || !shared.Rec_Search(Key(1))) return false;
            platform::Sleep(std::chrono::seconds(2));
            return shared.FileUnlockGlob() && shared.Rec_WriteNew(Numbered(port + 1000, port)) &&
                   shared.Update(Key(1), [](Member& all) { ++all.credit; }).has_value();
        }));
        expected[Key(port + 1000)] = port;
    }
    // One second lets the children open the table. After GO they hold their read locks for two
    // seconds, and the parent opens after half a second, in the middle of that.
    platform::Sleep(std::chrono::seconds(1));
    PutFile("GO", "1");
    platform::Sleep(std::chrono::milliseconds(500));
    ASSERT_TRUE(db.OpenFile());
    EXPECT_TRUE(db.FileLockGlob(IsamLockKind::Read) && db.Rec_Search(Key(1)) && db.FileUnlockGlob());
    for (const pid_t child : children) EXPECT_EQ(Await(child), End::Succeeded);
    // The 28 children each add 1 to the starting credit of 1, which makes 29. An update lost
    // between two ports would show here.
    expected[Key(1)] += kPorts - 1;
    EXPECT_EQ(Contents(), expected);
    // Covers the parent's log only: a forked child appends to its own copy of the string and is
    // judged by its result.
    EXPECT_THAT(logged, Not(HasSubstr("IsamError")));
}

TEST_F(IsamDbTest, FourProcessesAgreeWithAModel) {
    constexpr int kPorts = 4;
    constexpr int kRounds = 1200;
    UseRealClock();
    Credits model = Fill(1);

    // Each port has names of its own, interleaved with the others', and all of them count in record 1.
    const auto play = [](int port, Credits& credits, const auto& perform) {
        std::mt19937 random(static_cast<unsigned>(port));
        for (int round = 0; round < kRounds; ++round) {
            // Ports 2 to 5 leave different remainders when divided by 4, so their names do not
            // collide. Port 2 uses 6, 10, 14 and so on, and record 1 is out of reach of them all.
            const Member member = Numbered(static_cast<int>(random() % 400 + 1) * kPorts + port, round);
            const bool remove = random() % 2 == 0;
            const bool known = !credits.insert_or_assign(member.name.str(), round).second;
            if (known && remove) credits.erase(member.name.str());
            // An unknown name is added whatever remove says. A known one is deleted or rewritten.
            const auto operation = !known   ? &MemberDb::Rec_WriteNew
                                   : remove ? &MemberDb::DeleteByKey
                                            : &MemberDb::WriteByKey;
            if (!perform(operation, member)) return false;
        }
        return true;
    };
    // Repeats an operation for as long as it fails because another port is busy. Any other class
    // of error ends the run as a failure.
    const auto patiently = [](const auto& operation) {
        while (!operation()) {
            if (IsamErrorClass() != IsamClass::Busy) return false;
        }
        return true;
    };

    std::vector<pid_t> children;
    for (int port = 2; port < 2 + kPorts; ++port) {
        children.push_back(Spawn([&] {
            const Board own = Port(port);
            MemberDb shared(own);
            Credits credits;
            // A failed open is closed again before the next attempt, as each try starts with
            // CloseFile.
            return patiently([&] { return shared.CloseFile(), shared.OpenFile(); }) &&
                   play(port, credits, [&](auto operation, const Member& member) {
                       return patiently([&] { return (shared.*operation)(member); }) &&
                              patiently([&] { return shared.Update(Key(1), [](Member& all) { ++all.credit; }); }) &&
                              patiently([&] { return shared.ReadByKey(Key(1)); });
                   });
        }));
        play(port, model, [](auto, const Member&) { return true; });
    }
    for (const pid_t child : children) EXPECT_EQ(Await(child), End::Succeeded);
    // Each of the 4 ports adds 1 per round, so record 1 ends at 1 + 4 * 1200 = 4801.
    model[Key(1)] += kPorts * kRounds;
    EXPECT_EQ(Contents(), model);
}

}  // namespace
}  // namespace vlm
