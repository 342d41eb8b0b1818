// What every type of base must do. A new type gets a row in a table that instantiates EveryBase.
#include <functional>
#include <random>
#include <set>

#include "areas/areas_fixture.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "platform/directory.h"
#include "platform/faults.h"

namespace vlm {
namespace {

using platform::Fault;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;

// One row of the type tables. The name becomes part of the test name, where googletest allows only
// letters, digits and underscores.
struct BaseCase {
    const char* name;
    AreaType type;
    // FidoMsg starts at 2, so its empty base already counts 1 and three entries end at number 4.
    int first = 1;  // the number of the first entry
};

// The bases that can be packed, erased and moved.
constexpr BaseCase kOwnBases[] = {
    {"NativeMsg", AreaType::ZConnect},
    {"NativeFile", AreaType::NativeFiles},
    {"FilesBbs", AreaType::FilesBbs},
    {"RaFile", AreaType::RaFiles},
};

constexpr BaseCase kFidoBases[] = {
    {"Hudson", AreaType::Hudson},
    {"Squish", AreaType::Squish},
    {"Jam", AreaType::Jam},
    {"FidoMsg", AreaType::FidoMsg, 2},
};

std::string CaseName(const testing::TestParamInfo<BaseCase>& info) { return info.param.name; }

// Long enough for the second file of the native file base.
const std::string kFirst = "AAA has a description of well over forty characters";
// The first words matter as well: Add makes them the file names AAA.BIN, BBB.BIN and CCC.BIN.
const std::string kSecond = "BBB is short";
const std::string kThird = "CCC has another one that is longer than forty characters";

// Runs each test once per type on the area /AREA. Changes go through the open base, while
// WholeEntries looks at the result through a second one, so that a test sees what was stored and
// not what the first base remembers.
class EveryBase : public AreasTest, public testing::WithParamInterface<BaseCase> {
protected:
    void AddThree() {
        for (const std::string& subject : {kFirst, kSecond, kThird}) {
            // The subject is also the content, which lets WholeEntries tell whether an entry has
            // been given the text or file of another.
            ASSERT_TRUE(Add(*base, subject, subject + "\r\n"));
            clock.Advance(std::chrono::hours(24));
        }
    }

    // The subjects as a port sees them that opens the base now; each entry's content must be its own.
    Texts WholeEntries() {
        const AreaBasePtr fresh = Open(area);
        // Returned as if it were a subject, so the caller's comparison fails with a readable
        // message instead of a null pointer.
        if (!fresh) return {"not opened"};
        Texts subjects = Subjects(*fresh);
        for (bool found = fresh->Seek(1); found; found = fresh->Next()) {
            fresh->OpenText();
            const std::string subject = fresh->GetWholeSubject();
            if (!fresh->IsDeleted()) {
                EXPECT_THAT(ContentOf(*fresh), HasSubstr(subject));
            }
        }
        return subjects;
    }

    std::vector<std::string> StoredFiles() const {
        std::vector<std::string> files;
        for (const std::string folder : {"C:\\AREA\\", "C:\\BOX\\HDR\\", "C:\\BOX\\TXT\\"}) {
            for (const std::string& name : platform::FindNames(folder + "*.*")) {
                // Files ending in .BIN are the contents that Add stores under its default names;
                // what remains belongs to the base itself.
                if (!name.ends_with(".BIN")) files.push_back(folder + name);
            }
        }
        return files;
    }

    void RemoveBase() {
        // The base is closed first, so that its files are not deleted while this port has them
        // open.
        base.reset();
        for (const std::string folder : {"AREA", "BOX\\HDR", "BOX\\IDX", "BOX\\TXT", "BOX\\CD"}) {
            Dos_ClearDir("C:\\" + folder + "\\", false);
        }
    }

    // A port that opens the base and makes `change` is killed, and runs out of room, at each of its writes in turn.
    // The base holds what `prepare` has put there, or `after`; and it can be written to and emptied as ever.
    void StrikeAtEveryWrite(const std::function<bool(AreaBase&)>& prepare, const std::function<bool(AreaBase&)>& change,
                            const Texts& after) {
        for (const Fault fault : {Fault::Kill, Fault::DiskFull}) {
            bool done = false;
            // The struck write moves on by one per round until the change gets through without
            // being hit. That last round checks the undisturbed result.
            for (long write = 1; !done; ++write) {
                SCOPED_TRACE((fault == Fault::Kill ? "killed at " : "disk full at ") + std::to_string(write));
                // Ends the test if the change never succeeds, where the loop would otherwise run
                // on.
                ASSERT_LT(write, 100);
                RemoveBase();
                // Runs in this process, before any fault is set, so the starting state is whole.
                ASSERT_TRUE(!prepare || prepare(*Open(area)));
                const Texts before = prepare ? WholeEntries() : Texts();
                // The change gets a process of its own, so that a kill ends only that process and
                // the fault setting dies with it.
                done = RunInProcesses(1, [&](int) {
                    platform::InjectFault(fault, write);
                    // Opened after the fault is set, so that writes made while opening are struck
                    // too.
                    const AreaBasePtr own = Open(area);
                    return own && change(*own);
                });
                const Texts found = WholeEntries();
                // A finished change must show the new state. A killed one may show either state,
                // since the blow can fall after the deciding write. A full disk lets the port
                // clean up and report failure, so only the old state will do.
                ASSERT_THAT(found, AnyOf(done ? after : before, done || fault == Fault::Kill ? after : before));
                // An ASSERT inside a helper leaves only the helper; this wrapper stops the loop as
                // well.
                ASSERT_NO_FATAL_FAILURE(ExpectToGoOnFrom(found));
            }
        }
    }

    // Shows that a struck base is not just readable but still usable: one entry is added, then all
    // are deleted. The list is taken by value because the new subject is appended to it.
    void ExpectToGoOnFrom(Texts subjects) {
        base = Open(area);
        ASSERT_TRUE(Add(*base, subjects.emplace_back("ZZZ"), "ZZZ\r\n"));
        ASSERT_EQ(WholeEntries(), subjects);
        base = Open(area);
        for (bool found = base->Seek(1); found; found = base->Next()) {
            // Some bases still step onto entries that are marked as deleted, and these are not
            // deleted twice.
            ASSERT_TRUE(base->IsDeleted() || Delete(*base, base->CurNum()));
        }
        // Fido bases are not packed here; for them the deleted marks alone must make the base look
        // empty.
        ASSERT_TRUE(Base_IsFidoBase(*base) || Pack(*base));
        ASSERT_THAT(WholeEntries(), ElementsAre());
    }

    // Must stand before base, which is opened from it. Both are gone before the destructor of
    // AreasTest closes the databases.
    AreaRec area = AddArea("/AREA", GetParam().type);
    AreaBasePtr base = Open(area);
};

// Adds nothing but a second suite name, under which tests that pack, move or erase run for
// kOwnBases only.
class OwnBase : public EveryBase {};

INSTANTIATE_TEST_SUITE_P(Own, EveryBase, testing::ValuesIn(kOwnBases), CaseName);
INSTANTIATE_TEST_SUITE_P(Fido, EveryBase, testing::ValuesIn(kFidoBases), CaseName);
INSTANTIATE_TEST_SUITE_P(Own, OwnBase, testing::ValuesIn(kOwnBases), CaseName);

TEST_P(EveryBase, StoresEntriesAndStepsThroughThem) {
    const int first = GetParam().first;
    const int last = first + 2;
    // With first = 2 the empty base reports 1, yet the next line finds no entry in it.
    EXPECT_EQ(base->Count(), first - 1);
    EXPECT_FALSE(base->Seek(1));
    AddThree();
    EXPECT_THAT(WholeEntries(), ElementsAre(kFirst, kSecond, kThird));
    EXPECT_EQ(Base_EntryCount(databases, area), last);

    // A Hudson board falls back on its last message.
    EXPECT_EQ(base->Seek(last + 1), GetParam().type == AreaType::Hudson);
    ASSERT_TRUE(base->Seek(last));
    EXPECT_FALSE(base->Next());
    // The failed Next must leave the position on the last entry: with entries 1 to 3, Prev then
    // leads to 2.
    ASSERT_TRUE(base->Prev());
    EXPECT_EQ(base->CurNum(), first + 1);
    EXPECT_EQ(base->GetSubject(true, 40, true), kSecond);
}

TEST_P(EveryBase, ADeletedEntryIsGoneForOtherPorts) {
    AddThree();
    ASSERT_TRUE(Delete(*base, GetParam().first + 1));
    EXPECT_THAT(WholeEntries(), ElementsAre(kFirst, kThird));
    // In a file base the entry's file must go with it. The message bases never had a BBB.BIN, so
    // for them this holds anyway.
    EXPECT_FALSE(Exists("C:\\AREA\\BBB.BIN"));
}

TEST_P(EveryBase, TwoPortsPostingIntoAnEmptyBaseLoseNothing) {
    base.reset();
    ASSERT_TRUE(RunInProcesses(2, [&](int port) {
        // Add writes its source file to this directory, so each port needs one of its own.
        board.portData.tempDir = "C:\\TEMP" + std::to_string(port) + "\\";
        PutDirectory(board.portData.tempDir);
        const AreaBasePtr own = Open(area);
        for (int n = 0; n < 50; ++n) {
            // The numbers of the two ports cannot meet, since n stays below 50: port 1 writes P100
            // to P149. The first word also gives each entry its own file name.
            const std::string subject = "P" + std::to_string(port * 100 + n) + " " + kFirst;
            if (!own || !Add(*own, subject, subject + "\r\n")) return false;
        }
        return true;
    }));
    const Texts subjects = WholeEntries();
    EXPECT_EQ(subjects.size(), 100U);
    // The count shows lost entries, the set shows doubled ones that would make up for them.
    EXPECT_EQ(std::set(subjects.begin(), subjects.end()).size(), 100U);
}

// Damages one stored file at a time and reads the base through. No particular result is asked for:
// the base may refuse to open or return nonsense, but every loop must end and the output must stay
// small.
TEST_P(EveryBase, DamagedFilesNeverCrashOrHang) {
    AddThree();
    base.reset();
    // The fixed seed makes each run damage the same bytes.
    std::mt19937 random(7);
    for (const std::string& file : StoredFiles()) {
        const std::string sound = GetFile(file);
        for (int round = 0; round < 40 && !sound.empty(); ++round) {
            // Every fourth round also cuts the file to a random shorter length. Empty files are
            // left out by the loop condition, which also keeps the modulo from dividing by zero.
            std::string damaged = sound.substr(0, round % 4 == 0 ? random() % sound.size() : sound.size());
            for (char& c : damaged) {
                // About one byte in twelve is changed, to a random value in even rounds and to
                // 0xFF in odd ones.
                if (random() % 12 == 0) c = static_cast<char>(round % 2 == 0 ? random() : 0xFF);
            }
            PutFile(file, damaged);
            const AreaBasePtr hurt = Open(area);
            if (!hurt) continue;
            CachedFile output;
            ASSERT_TRUE(output.Open("C:\\OUT.TXT", {.truncate = true}));
            for (bool found = hurt->Seek(1); found; found = hurt->Next()) {
                hurt->Export(output);
                hurt->Export(output, {.raw = true});
                hurt->IsGone();
                hurt->IsExpired(1, 1);
                hurt->GetFrom(false);
                ContentOf(*hurt);
            }
            // Catches entries that refer back to themselves and would be exported over and over.
            EXPECT_LT(output.C_FileSize(), 100000);
        }
        // The sound contents return before the next file is damaged, so that each is tested alone.
        PutFile(file, sound);
    }
}

TEST_P(OwnBase, WriteNewNeedsInitNewAndAPlainFileName) {
    ASSERT_TRUE(Add(*base, "AAA", "AAA"));
    // Add has used up its InitNew, so a second WriteNew has no entry to store.
    EXPECT_FALSE(base->WriteNew());
    EXPECT_THAT(ErrorLogText(), HasSubstr(": WriteNew without InitNew"));
    // Names with a path, a drive, a wildcard or a line break must be refused, and the last check
    // shows that none has left an entry.
    for (const std::string name : {"..\\USER.DAT", "A/B", "C:X", "*.*", "A?", "..", "A\rB"}) {
        EXPECT_FALSE(Add(*base, "BAD", "x", name)) << name;
    }
    EXPECT_THAT(WholeEntries(), ElementsAre("AAA"));
}

TEST_P(OwnBase, AFileNeverReplacesAnotherOrOneOfTheBase) {
    // SAME.ZIP comes twice, so the second must get another name. The rest look like working files
    // a base might make, and the pack must not destroy them.
    for (const std::string name : {"SAME.ZIP", "SAME.ZIP", "ENTRY.ID$", "BRTDATA.DA$", "MSG_DAT.TMP", "FILES.TMP"}) {
        const std::string subject = "Entry " + std::to_string(base->Count());
        ASSERT_TRUE(Add(*base, subject, subject, name));
    }
    ASSERT_TRUE(Pack(*base));
    EXPECT_EQ(WholeEntries().size(), 6U);
    // The subject is numbered by the count before the addition, so the second file holds "Entry
    // 1"; it was stored as SAME.ZI0.
    EXPECT_EQ(GetFile("C:\\AREA\\SAME.ZI0"), "Entry 1");
}

TEST_P(EveryBase, ASubjectCannotForgeALine) {
    // Carriage return and line feed each become a space. In a base kept as a text list, a line
    // break could otherwise start an entry of its own. The content is already in the expected
    // form, because WholeEntries looks for the stored subject in it.
    ASSERT_TRUE(Add(*base, "AAA x\r\nEVIL.EXE y", "AAA x  EVIL.EXE y"));
    EXPECT_THAT(WholeEntries(), ElementsAre("AAA x  EVIL.EXE y"));
}

TEST_P(EveryBase, ARefusedLockOrAFailedWriteLeavesNoEntry) {
    // Where a base can hold files the entry gets one, so that the file has to be taken back as
    // well.
    const std::string file = Base_CanHoldFiles(*base) ? "A.BIN" : "";
    if (GetParam().type != AreaType::FidoMsg) {
        const AreaBasePtr other = Open(area);
        ASSERT_TRUE(other->Lock());
        EXPECT_FALSE(Add(*base, kFirst, kFirst, file));
        EXPECT_THAT(ErrorLogText(), HasSubstr("WriteNew error"));
        other->Unlock();
    }

    // The disk fills at the first write, then the second and so on, until an addition needs fewer
    // writes than that and succeeds.
    for (long write = 1;; ++write) {
        platform::InjectFault(Fault::DiskFull, write);
        const bool stored = Add(*base, kFirst, kFirst, file);
        // Lifted before the checks, which open the base again and must not be struck themselves.
        platform::InjectFault(Fault::None);
        if (stored) break;
        ASSERT_THAT(WholeEntries(), ElementsAre()) << write;
        ASSERT_FALSE(Exists("C:\\AREA\\A.BIN")) << write;
    }
    EXPECT_THAT(WholeEntries(), ElementsAre(kFirst));
}

TEST_P(EveryBase, ClearingTheDeletedMarkDeletesNothing) {
    ASSERT_TRUE(Add(*base, kSecond, kSecond, Base_CanHoldFiles(*base) ? "B.BIN" : "") && base->Seek(1));
    // RewriteHeader must go by the value of the mark, not by the fact that it was set: the entry
    // and its file both have to stay.
    base->MarkDeleted(false);
    EXPECT_TRUE(base->RewriteHeader());
    EXPECT_THAT(WholeEntries(), ElementsAre(kSecond));
}

TEST_P(OwnBase, FilesOfACdRomAreNeverDeleted) {
    ASSERT_TRUE(Add(*base, kSecond, kSecond, "B.BIN"));
    base->area().onCdRom = true;
    // Deleting succeeds for the entry, while the file on the CD-ROM stays where it is.
    EXPECT_TRUE(Delete(*base, 1));
    EXPECT_TRUE(Exists("C:\\AREA\\B.BIN"));
}

TEST_P(OwnBase, WriteProtectedFilesCanBeReadButNotChanged) {
    AddThree();
    // Closed first, so that the new opening meets the read-only files and cannot go on with
    // handles that may write.
    base.reset();
    for (const std::string& file : StoredFiles()) {
        ASSERT_EQ(platform::SetAttributes(file, platform::kAttrReadOnly), platform::DosError::None);
    }
    base = Open(area);
    // Both must fail; Pack is tried only because Add has been refused.
    EXPECT_FALSE(Add(*base, "DDD", "DDD") || Pack(*base));
    EXPECT_THAT(WholeEntries(), ElementsAre(kFirst, kSecond, kThird));
}

TEST_P(OwnBase, APackRenumbersAndAnOpenPortFollows) {
    AddThree();
    const AreaBasePtr other = Open(area, OpenMode::ReadMany);
    ASSERT_TRUE(other->Seek(3));
    // The pack leaves kSecond as 1 and kThird as 2, while the other port still stands on 3.
    ASSERT_TRUE(Delete(*base, 1) && Pack(*base));

    // Its entry number 3 means nothing now: it must not be written there.
    other->RewriteHeader();
    ASSERT_TRUE(Add(*other, "DDD", "DDD"));
    EXPECT_THAT(WholeEntries(), ElementsAre(kSecond, kThird, "DDD"));
    EXPECT_EQ(Base_EntryCount(databases, area), 3);
    // A pack must drop the deleted entry's bytes from the files and not merely hide them.
    for (const std::string& file : StoredFiles()) EXPECT_THAT(GetFile(file), testing::Not(HasSubstr("AAA"))) << file;
}

TEST_P(OwnBase, APackKeepsWritersOut) {
    const AreaBasePtr other = Open(area);
    // The pack is left open on purpose, as its lock has to last until PackEnd or until the base is
    // closed.
    ASSERT_TRUE(base->PackBegin());
    EXPECT_FALSE(Add(*other, kSecond, kSecond));
}

TEST_P(OwnBase, APackThatFailsAtAnyWriteLeavesTheOldBase) {
    AddThree();
    for (long write = 1;; ++write) {
        base = Open(area);
        ASSERT_TRUE(base->PackBegin());
        platform::InjectFault(Fault::FailOnce, write);
        // Entry 2 is left out by not copying it; no deleted mark is needed.
        for (const int entry : {1, 3}) {
            if (base->Seek(entry)) base->PackCopy();
        }
        const bool packed = base->PackEnd();
        // The pack must succeed exactly when no write was struck. A failure that PackEnd hides
        // breaks this, and so does a failure without cause.
        ASSERT_NE(packed, platform::FaultStruck());
        platform::InjectFault(Fault::None);
        if (packed) break;
        ASSERT_THAT(WholeEntries(), ElementsAre(kFirst, kSecond, kThird)) << write;
    }
    EXPECT_THAT(WholeEntries(), ElementsAre(kFirst, kThird));
}

TEST_P(EveryBase, APostThatIsStruckAtAnyWriteLosesNothing) {
    const auto post = [&](AreaBase& own) {
        return Add(own, kThird, kThird + "\r\n", Base_CanHoldFiles(own) ? "C.BIN" : "");
    };
    // Once into an empty base, where the first files may have to be made, and once behind an entry
    // that must survive.
    StrikeAtEveryWrite(nullptr, post, {kThird});
    StrikeAtEveryWrite([&](AreaBase& own) { return Add(own, kFirst, kFirst); }, post, {kFirst, kThird});
}

// To a base that cannot be packed, deleting comes closest.
TEST_P(EveryBase, APackThatIsStruckAtAnyWriteLeavesTheOldBaseOrTheNew) {
    const auto dropFirst = [&](AreaBase& own) {
        if (Base_IsFidoBase(own)) return Delete(own, GetParam().first);
        // Only the second entry is copied, so the new base holds kThird alone, the same result as
        // deleting the first.
        return own.PackBegin() && own.Seek(2) && own.PackCopy() && own.PackEnd();
    };
    StrikeAtEveryWrite([&](AreaBase& own) { return Add(own, kFirst, kFirst) && Add(own, kThird, kThird); }, dropFirst,
                       {kThird});
}

TEST_P(OwnBase, MovesAndErasesItsFiles) {
    AddThree();
    PutDirectory("C:\\NEW");
    ASSERT_TRUE(base->MoveTo("C:\\NEW\\", 77));
    EXPECT_EQ(Base_EntryCount(databases, area), 0);
    // The moved base is opened with the directory and base number given to MoveTo, here 77.
    ASSERT_TRUE(base->Open("C:\\NEW\\", "/AREA", 77, OpenMode::Single));
    EXPECT_THAT(Subjects(*base), ElementsAre(kFirst, kSecond, kThird));
    EXPECT_FALSE(base->MoveTo("C:\\AREA\\", area.baseNumber)) << "there is a base again";

    PutFile("C:\\NEW\\OTHER.ZIP", "x");
    // The first call removes the base with its entries' files but leaves a file that is not
    // listed; with true as the last argument that file goes too.
    base->Erase("", -1, false);
    EXPECT_FALSE(base->Exists());
    EXPECT_THAT(platform::FindNames("C:\\NEW\\*.*"), ElementsAre("OTHER.ZIP"));
    base->Erase("", -1, true);
    EXPECT_FALSE(Exists("C:\\NEW\\OTHER.ZIP"));
}

TEST_P(OwnBase, LogsWhenItCannotBeOpened) {
    // Both directories are changed, since the types do not all keep their files in the area's own
    // directory.
    area.dir = board.portData.fileDbDir = "C:\\NOWHERE\\";
    EXPECT_EQ(Open(area), nullptr);
    EXPECT_THAT(LogText(), HasSubstr("area /AREA cannot be opened"));
}

TEST_P(OwnBase, TakesAFileFromEveryOtherTypeWithItsWholeDescription) {
    // 245 characters, with a "!" at the end that shows whether the last one survives the copy.
    const std::string description = "AAA " + std::string(240, 'x') + "!";
    for (const BaseCase& from : kOwnBases) {
        // The count grows by one per round, so the source areas are /FROM0 to /FROM3 and the files
        // A0 to A3, with no name used twice.
        const AreaBasePtr source = Open(AddArea("/FROM" + std::to_string(base->Count()), from.type));
        ASSERT_TRUE(Add(*source, description, from.name, "A" + std::to_string(base->Count())) && source->Seek(1));
        // CopyFrom fills an entry that InitNew has begun, and nothing is stored before WriteNew.
        ASSERT_TRUE(base->InitNew() && base->CopyFrom({.source = *source, .user = sysop}) && base->WriteNew());
        ASSERT_TRUE(base->Seek(base->Count()));
        base->OpenText();
        EXPECT_EQ(base->GetWholeSubject(), description) << from.name;
        EXPECT_EQ(ContentOf(*base), from.name);
    }
}

}  // namespace
}  // namespace vlm
