/*
 * Checks the field tables of several records and both text forms of their fields. Script access is
 * tried by writing a text and reading it back, people's text by Parse and Show on a zeroed record.
 * Further tests set single bytes to see what Damaged reports, and compare a parsed password with
 * the check value. A shared helper walks whole tables for overlapping bytes and repeated script
 * numbers.
 */
#include "foundation/records/field_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "foundation/records/area_rec.h"
#include "foundation/records/board.h"
#include "foundation/records/event_rec.h"
#include "foundation/records/password.h"
#include "foundation/records/system_rec.h"
#include "foundation/records/table_recs.h"
#include "foundation/records/user_rec.h"

namespace vlm {
namespace {

// A script reads a mask as 32 places, so 29 clear ones follow the three that the test sets.
const std::string kNoFlags(29, '-');

template <typename Rec>
std::string SetAndGet(Rec& record, int number, std::string_view text, int index = 1) {
    // ScriptSet also returns true when it stores nothing, so the text read back is what shows
    // whether the value was taken.
    EXPECT_TRUE(Rec::Fields().ScriptSet(BytesOf(record), number, text, index)) << number;
    return Rec::Fields().ScriptGet(BytesOf(record), number, index).value_or("(nothing)");
}

template <typename Rec>
void ExpectSoundTable() {
    std::set<int> numbers;
    std::set<std::size_t> bytes;
    for (const Field& field : Rec::Fields().fields()) {
        for (const int number : field.scriptNumbers) EXPECT_TRUE(numbers.insert(number).second) << number;
        // With more than one number, each must belong to one element, because ScriptIndex takes
        // the element from the number's position in the list.
        EXPECT_TRUE(field.scriptNumbers.size() <= 1 || std::ssize(field.scriptNumbers) == field.count) << field.name;
        for (int index = 1; index <= field.count; ++index) {
            for (std::size_t i = 0; i < field.size; ++i) {
                // Walking each element by its own offset also catches arrays of structs, whose
                // members lie a stride apart. A failure ends this helper but not the test that
                // called it.
                ASSERT_TRUE(bytes.insert(field.OffsetOf(index) + i).second) << field.name;
            }
        }
    }
    // The set is ordered, so its last entry is the highest byte described; it must lie inside the
    // record.
    EXPECT_LT(*bytes.rbegin(), sizeof(Rec));
}

TEST(FieldTable, NoTwoFieldsShareAByteOrAScriptNumber) {
    ExpectSoundTable<PortDataRec>();
    ExpectSoundTable<GlobDataRec>();
    ExpectSoundTable<UserRec>();
    ExpectSoundTable<AreaRec>();
    ExpectSoundTable<SystemRec>();
    ExpectSoundTable<DoorRec>();
    ExpectSoundTable<CdRomRec>();
}

TEST(FieldTable, ScriptsSeeUsersInTheirOwnForms) {
    UserRec user;
    // The check value reads back as eight digits, so seven digits gain a leading zero.
    EXPECT_EQ(SetAndGet(user, 3006, "F0000aB"), "0F0000AB");
    EXPECT_EQ(SetAndGet(user, 3006, "FFFFFFFE"), "FFFFFFFE");
    // The "2: " in front is dropped before the mask is read. X-X sets bits 0 and 2, which is 1 + 4
    // = 5.
    EXPECT_EQ(SetAndGet(user, 3017, "2: X-X", 2), "X-X" + kNoFlags);
    EXPECT_EQ(user.readMasks[1], 5U);
    // An index outside the field stores nothing and reads as nothing, yet the number is known, so
    // ScriptSet still returns true.
    EXPECT_EQ(SetAndGet(user, 3017, "X", 5), "(nothing)");
    EXPECT_EQ(SetAndGet(user, 3022, "-7"), "-7");
    EXPECT_EQ(SetAndGet(user, 3108, "65536"), "0");
    EXPECT_EQ(SetAndGet(user, 3081, "5"), "5");
    EXPECT_EQ(SetAndGet(user, 3094, "1.5"), "00001.5000");
    // This field is not indexed, so the part before the colon stays in the text, which is then cut
    // to ten characters.
    EXPECT_EQ(SetAndGet(user, 3060, "12: 4567890123"), "12: 456789");
    // The number itself picks the second element here, so the index 3 plays no part.
    EXPECT_EQ(SetAndGet(user, 3112, "true", 3), "TRUE");
    EXPECT_TRUE(user.spareFlags[1]);
    // Two bytes are written, and the other 32 keep the zeros of the new record.
    EXPECT_EQ(SetAndGet(user, 3085, "0102"), "0102" + std::string(64, '0'));
    EXPECT_FALSE(UserRec::Fields().ScriptSet(BytesOf(user), 3999, "1"));
}

TEST(FieldTable, ScriptWordsAndIndexes) {
    AreaRec area;
    EXPECT_EQ(SetAndGet(area, 2008, "text-squish"), "Text-Squish");
    // A script word differs from the name that is read back. The unknown word on the next line
    // then leaves the stored choice as it was.
    EXPECT_EQ(SetAndGet(area, 2008, "binary"), "Bin-VLM");
    EXPECT_EQ(SetAndGet(area, 2008, "nonsense"), "Bin-VLM");

    SystemRec system;
    // The word is refused, and the code in the new record has no name, so reading gives nothing.
    EXPECT_EQ(SetAndGet(system, 1008, "?"), "(nothing)");
    EXPECT_EQ(SetAndGet(system, 1008, "rivurir"), "Netcall");
    EXPECT_EQ(SetAndGet(system, 1003, "box"), "BOX");
    EXPECT_EQ(SetAndGet(system, 1082, "4", 9), "4");
    EXPECT_EQ(system.phones[8].protocol, 4);

    PortDataRec port;
    // The text after the colon is empty and is stored as a blank, which follows the "3: " in the
    // result. The next field has no such rule, so an empty text leaves its D in place.
    EXPECT_EQ(SetAndGet(port, 4088, "3:", 3), "3:  ");
    EXPECT_EQ(SetAndGet(port, 4101, "D", 2), "2: D");
    EXPECT_EQ(SetAndGet(port, 4101, "", 2), "2: D");
    EXPECT_EQ(SetAndGet(port, 4100, "5: 99", 5), "5: 99");
    EXPECT_EQ(port.diskSpace[4].minFree[4], 99);

    GlobDataRec global;
    EXPECT_EQ(SetAndGet(global, 5049, "7: 3600", 7), "7: 3600");
    const CdRomRec volume{.windowStart = 3600};
    EXPECT_EQ(CdRomRec::Fields().ScriptGet(BytesOf(volume), 6106), "01:00:00");
}

TEST(FieldTable, PeoplesTextIsTakenStrictly) {
    struct Case {
        const FieldTable& table;
        std::string_view name, text, shown;  // refused unless something is shown
    };
    const FieldTable& user = UserRec::Fields();
    const FieldTable& event = EventRec::Fields();
    // The refused texts each break one rule, such as 24:00 with its hour above 23, or 214749,
    // which times 10000 is 2147490000 and exceeds a signed 32-bit number. "0F0" has half a pair of
    // digits.
    for (const auto& [table, name, text, shown] : std::initializer_list<Case>{
             {user, "readlevel", "99", "99"},
             {user, "readLevel", "100"},
             {user, "credit", "12x"},
             {user, "sysop", "YES", "yes"},
             {user, "sysop", "maybe"},
             {user, "postalCode", "12345678901"},
             {user, "dir", "C:\\A", "C:\\A\\"},
             {user, "emulation", "rip", "RIP"},
             {user, "emulation", "6"},
             {user, "accountBalance", "-0.05", "-0.0500"},
             {user, "accountBalance", "1.00001"},
             {user, "accountBalance", "214749"},
             {user, "spareMask", "x-X", "X-X-------------"},
             {user, "spareMask", "XXXXXXXXXXXXXXXXX"},
             {user, "display.colors", "0F0"},
             {event, "date", "29.02.2024 6:05", "29.02.2024 06:05:00"},
             {event, "date", "29.02.2023"},
             {event, "date", "01.01.2040"},
             {event, "start", "24:00"},
         }) {
        // One size serves both tables, as the event fields tried here end at byte 119.
        std::string record(sizeof(UserRec), '\0');
        const Field& field = *table.Find(name);
        EXPECT_EQ(field.Parse(record, text).has_value(), shown.empty()) << name << " = " << text;
        // After a refusal the record must still be all zeros, which shows that Parse wrote
        // nothing.
        EXPECT_EQ(shown.empty() ? record : field.Show(record),
                  shown.empty() ? std::string(record.size(), '\0') : shown);
    }
}

TEST(FieldTable, AFlagOrATextThatNoProgramWritesMarksTheRecordDamaged) {
    struct Case {
        const FieldTable& table;
        std::size_t size;
        std::size_t offset;
        Byte value;
        std::optional<std::string> damaged;
    };
    const FieldTable& global = GlobDataRec::Fields();
    const FieldTable& port = PortDataRec::Fields();
    // Array elements are named from 1: offset 570 is the seventh flag of an array that starts at
    // 564.
    for (const auto& [table, size, offset, value, damaged] : std::initializer_list<Case>{
             {global, sizeof(GlobDataRec), 21, 64, std::nullopt},  // the box name at its full length
             {global, sizeof(GlobDataRec), 21, 65, "boxName"},
             {global, sizeof(GlobDataRec), 518, 2, "summerTime"},
             {global, sizeof(GlobDataRec), 570, 255, "spareLogOptions[7]"},
             // Bytes that are set by any value but 0.
             {global, sizeof(GlobDataRec), 1125, 255, std::nullopt},
             {global, sizeof(GlobDataRec), 1126, 2, std::nullopt},
             {port, sizeof(PortDataRec), 2777, 255, std::nullopt},
             {port, sizeof(PortDataRec), 75, 40, std::nullopt},
             {port, sizeof(PortDataRec), 75, 41, "configDir"},
             {port, sizeof(PortDataRec), 64, 3, "useAllowList"},
         }) {
        std::string record(size, '\0');
        // The zeroed record must be sound first, so that a later finding comes from the one byte
        // changed.
        EXPECT_EQ(table.Damaged(record), std::nullopt);
        record[offset] = static_cast<char>(value);
        EXPECT_EQ(table.Damaged(record), damaged) << offset << " = " << int{value};
    }
}

TEST(FieldTable, APasswordIsStoredAsTheLoginChecksIt) {
    UserRec user;
    const Field& field = *UserRec::Fields().Find("passwordCheck");
    // Parse returns a reason only when it refuses, so false means that the password was taken.
    EXPECT_FALSE(field.Parse(BytesOf(user), "secret"));
    EXPECT_EQ(user.passwordCheck, User_PasswordValue("SECRET"));
    EXPECT_EQ(field.Show(BytesOf(user)), "");
}

}  // namespace
}  // namespace vlm
