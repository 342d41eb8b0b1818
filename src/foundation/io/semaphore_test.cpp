/*
 * Runs the semaphore functions as several ports and compares the results with the bytes of the
 * table file, the log and the console. RunInProcesses lets a port end with its modes still in the
 * file, which stages a crash or a restart. The byte checks fix the layout: 49 slots of 11 bytes
 * for the names, then from offset 539 a row of 29 mode bytes for each slot. Slot s, counted from
 * 0, and port p meet at 539 + 29 * s + p - 1.
 */
#include "foundation/io/semaphore.h"

#include "foundation/foundation_fixture.h"
#include "foundation/io/dos_files.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;
using enum SemaphoreMode;
using testing::HasSubstr;
using testing::Not;

using SemaphoreTest = FoundationTest;
constexpr std::string_view kFile = "C:\\BOX\\PORTS\\SEMAPHOR.DAT";

TEST_F(SemaphoreTest, ModesAreRefusedByTheTable) {
    // Entry w lists the held modes that refuse a request for w. Reader, 5, finds "124", so a held
    // 3 lets it pass and a held 4 does not.
    const std::array<std::string_view, 8> refusedBy = {"", "234", "1234567", "12346", "12345", "124", "123", "123456"};
    for (std::uint8_t held = 1; held <= 7; ++held) {
        ASSERT_TRUE(Semaphore_Set(OnPort(29), "X", SemaphoreMode{held}));
        for (std::uint8_t wanted = 0; wanted <= 7; ++wanted) {
            const bool granted = refusedBy.at(wanted).find(static_cast<char>('0' + held)) == std::string_view::npos;
            EXPECT_EQ(Semaphore_Set(board, "X", SemaphoreMode{wanted}), granted) << +wanted << " on " << +held;
            // A mode left here by the board could refuse port 29 when the outer loop moves it to
            // the next one.
            ASSERT_TRUE(Semaphore_Set(board, "X", Release));
        }
    }
}

TEST_F(SemaphoreTest, ARestartedPortClearsItsOwnModesButForPersistentOnes) {
    ASSERT_TRUE(RunInProcesses(1, [&](int) {
        return Semaphore_Set(OnPort(7), "I-USER", Shared) && Semaphore_Set(OnPort(7), "P-A", Exclusive) &&
               Semaphore_Set(OnPort(7), "KEEP", Persistent);
    }));
    ASSERT_TRUE(Semaphore_Set(board, "I-USER", Shared));
    ASSERT_TRUE(Semaphore_New(OnPort(7)) && Semaphore_SetPortNone(OnPort(7)));

    // P-A loses its last holder, so slot 1 goes blank, while KEEP stays in slot 2 at offset 22:
    // slots do not move up.
    std::string expected(1960, '\0');
    expected.replace(0, 7, "\6I-USER").replace(22, 5, "\4KEEP");
    expected[539] = 1;
    expected[539 + 2 * 29 + 6] = 7;
    EXPECT_EQ(GetFile(kFile), expected);
    ASSERT_TRUE(Semaphore_New(board, true));
    EXPECT_EQ(GetFile(kFile), std::string(1960, '\0'));
}

TEST_F(SemaphoreTest, WhatAPortLeftWhenItsProgramDiedIsFreedByTheNextPortThatNeedsIt) {
    // Port 7 dies holding three semaphores; port 2 runs in this process and holds one.
    ASSERT_TRUE(RunInProcesses(1, [&](int) {
        return Semaphore_Set(OnPort(7), "I-AREAS", Shared) && Semaphore_Set(OnPort(7), "I-USER", Exclusive) &&
               Semaphore_Set(OnPort(7), "KEEP", Persistent);
    }));
    ASSERT_TRUE(Semaphore_Set(OnPort(2), "%QUEUE", Exclusive));
    EXPECT_FALSE(Semaphore_Set(board, kQueueSemaphore, Exclusive));
    EXPECT_EQ(Semaphore_HeldBy(board, kQueueSemaphore), 2);
    EXPECT_EQ(Semaphore_HeldBy(board, "KEEP"), 7);
    EXPECT_THAT(LogText(), Not(HasSubstr("runs no program")));

    // This name is held by the ended port in a mode that can be freed, and I-USER, which nobody
    // asked about, goes with it.
    EXPECT_EQ(Semaphore_HeldBy(board, "I-AREAS"), std::nullopt);
    EXPECT_THAT(LogText(), HasSubstr("port 7 runs no program, freed what it held: I-AREAS I-USER"));
    EXPECT_TRUE(Semaphore_Set(board, "I-USER", Exclusive));
    EXPECT_FALSE(Semaphore_Set(board, "KEEP", Exclusive));

    std::string expected(1960, '\0');
    expected.replace(0, 7, "\6I-USER").replace(22, 5, "\4KEEP").replace(33, 7, "\6%QUEUE");
    expected[539] = 2;
    expected[539 + 2 * 29 + 6] = 7;
    expected[539 + 3 * 29 + 1] = 2;
    EXPECT_EQ(GetFile(kFile), expected);
}

TEST_F(SemaphoreTest, WhatDoesNotFitIsRefusedAndHarmsNobody) {
    for (int slot = 0; slot < 49; ++slot) ASSERT_TRUE(Semaphore_Set(board, std::to_string(slot), Exclusive));
    const std::string before = GetFile(kFile);
    EXPECT_FALSE(Semaphore_Set(OnPort(2), "NEW", Shared));
    EXPECT_TRUE(Semaphore_Set(OnPort(2), "NEW", Release));
    // A row has 29 mode bytes, so port 30 has no place in it, and even a release fails.
    EXPECT_FALSE(Semaphore_Set(OnPort(30), "0", Release));
    EXPECT_EQ(GetFile(kFile), before);
    EXPECT_THAT(LogText(), HasSubstr("General error"));
    EXPECT_THAT(LogText(), HasSubstr("port: 30"));
}

TEST_F(SemaphoreTest, SlotsThatNoProgramCanHaveWrittenAreClearedAndTheSoundOnesStay) {
    ASSERT_TRUE(Semaphore_Set(board, "I-USER", Shared));
    std::string table = GetFile(kFile);
    table.replace(11, 11, "\x3Bjunk junks");  // a name longer than its room
    table.replace(22, 3, "\2OK");
    table[539 + 2 * 29 + 4] = 9;  // a mode beyond the last, beside one that port 3 holds
    table[539 + 2 * 29 + 2] = 1;
    table.replace(33, 3, "\2NO");  // a slot whose only mode is beyond the last
    table[539 + 3 * 29 + 6] = 8;
    PutFile(kFile, table);

    EXPECT_TRUE(Semaphore_Set(OnPort(2), "I-AREAS", Shared));
    // Slot 2 counts as damaged although it survives: its 9 is cleared, and the mode of port 3
    // keeps the name.
    EXPECT_THAT(LogText(), HasSubstr("Semaphore_Set: 3 damaged slots of C:\\BOX\\PORTS\\SEMAPHOR.DAT cleared"));
    std::string expected(1960, '\0');
    expected.replace(0, 7, "\6I-USER").replace(11, 8, "\7I-AREAS").replace(22, 3, "\2OK");
    expected[539] = 1;
    expected[539 + 29 + 1] = 1;
    expected[539 + 2 * 29 + 2] = 1;
    EXPECT_EQ(GetFile(kFile), expected);
}

TEST_F(SemaphoreTest, WaitingCountsDownUntilTheTimeIsUpOrAKeyIsPressed) {
    // The guard keeps a reference to its board, so a temporary from OnPort would be gone too
    // early.
    const Board holder = OnPort(2);
    SemaphoreGuard held(holder, "P-VERYLONGNAME", Exclusive);
    EXPECT_FALSE(Semaphore_Wait(board, "P-VERYLONGNAME", Exclusive, 1s));
    // A patience of 1 counts down over 1 and 0 with a second for each, hence 2.
    EXPECT_EQ(clock.Monotonic(), 2s);
    EXPECT_EQ(shown,
              "Setting POLLBUFF-Semaphore... waiting until 1 secs....\r\n"
              "Semaphore wait: 1 sec.    \rSemaphore wait: 0 sec.    \r\r\n"
              "18:05 VLM_SEMA: Semaphore_Wait: cant set lockname: P-VERYLONGNAME for port: 1\r\n");

    platform::TheConsole().PushKey({});
    EXPECT_FALSE(SemaphoreGuard(board, "P-VERYLONGNAME", 60s));
    EXPECT_EQ(clock.Monotonic(), 3s);
    EXPECT_TRUE(held.Release());
    EXPECT_TRUE(SemaphoreGuard(board, "P-VERYLONGNAME", 0s));
    EXPECT_EQ(GetFile(kFile), std::string(1960, '\0'));
}

TEST_F(SemaphoreTest, ProcessesMakeTheFileAtOnceAndExcludeEachOther) {
    ASSERT_TRUE(Dos_Del(kFile));
    PutFile("C:\\COUNT", "0");
    ASSERT_TRUE(RunInProcesses(4, [&](int port) {
        const Board own = OnPort(port);
        if (!Semaphore_New(own)) return false;
        // The guard is destroyed before the pause, which gives the other processes a gap to take
        // the semaphore. A refused round pauses too, but is not counted.
        for (int done = 0; done < 100; platform::Sleep(1ms)) {
            const SemaphoreGuard guard(own, kQueueSemaphore, Exclusive);
            if (!guard) continue;
            // Reading and rewriting are separate steps, so two processes in here at once could
            // lose an increment and miss 4 * 100.
            PutFile("C:\\COUNT", std::to_string(std::stoi(GetFile("C:\\COUNT")) + 1));
            ++done;
        }
        return true;
    }));
    EXPECT_EQ(GetFile("C:\\COUNT"), "400");
    EXPECT_EQ(GetFile(kFile), std::string(1960, '\0'));
}

}  // namespace
}  // namespace vlm
