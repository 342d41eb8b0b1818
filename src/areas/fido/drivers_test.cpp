// The bytes of the four formats. The expected ones are put together here, apart from the drivers' own records.
#include <gmock/gmock.h>

#include <memory>

#include "areas/fido/fido_msg_driver.h"
#include "areas/fido/hudson_driver.h"
#include "areas/fido/jam_driver.h"
#include "areas/fido/squish_driver.h"
#include "foundation/foundation_fixture.h"
#include "foundation/io/dos_files.h"

namespace vlm {
namespace {

using namespace std::string_literals;
using testing::AnyOf;
using testing::ElementsAre;
using Numbers = std::vector<int>;

constexpr MsgStatus kOk = MsgStatus::Ok;
constexpr std::uint32_t kNowDate = 0x1D98;  // the fake clock's start, as DOS packs it
constexpr std::uint32_t kNowTime = 0x90A0;
// DOS keeps the years since 1980, the month and the day in 7, 4 and 5 bits: 42, 2 and 15 make
// 0x544F. The time has 5 bits for hours, 6 for minutes and 5 for steps of two seconds, so adding 6
// to it means 12 seconds later.
constexpr std::uint32_t kWrittenDate = 0x544F;  // 15.02.2022 09:30
constexpr std::uint32_t kWrittenTime = 0x4BC0;

// Puts the low byte first, whatever the host does: with a width of 2, the value 256 becomes the
// bytes 0 and 1. Bits beyond the width are dropped.
std::string Packed(int width, std::initializer_list<std::uint32_t> values) {
    std::string bytes;
    for (const std::uint32_t value : values) {
        for (int n = 0; n < width; ++n) bytes += static_cast<char>(value >> (8 * n));
    }
    return bytes;
}
std::string Bytes(std::initializer_list<std::uint32_t> values) { return Packed(1, values); }
std::string Words(std::initializer_list<std::uint32_t> values) { return Packed(2, values); }
std::string Longs(std::initializer_list<std::uint32_t> values) { return Packed(4, values); }
// The text must not be longer than the width, because the unsigned difference would wrap round.
std::string Field(std::string text, std::size_t width) { return text.append(width - text.size(), '\0'); }
// A length byte and then a fixed room filled up with zeros, so a name with room for 35 characters
// takes 36 bytes.
std::string Counted(const std::string& text, std::size_t room) {
    return static_cast<char>(text.size()) + Field(text, room);
}

class Drivers : public FoundationTest {
protected:
    // Creates the base and opens it. Tests call this again for a base that already has messages,
    // to get a second view of the same files; Create must leave those messages alone. The path
    // depends on the format: Hudson has its board number, 12, in front of the directory, FidoMsg
    // takes a directory, and Squish and JAM take the name of a base in it.
    template <typename Driver>
    static std::unique_ptr<Driver> Opened(int maxMessages = 0) {
        auto driver = std::make_unique<Driver>();
        const bool byDirectory = std::is_same_v<Driver, FidoMsgDriver>;
        driver->SetPath(std::is_same_v<Driver, HudsonDriver> ? "012C:\\A.B"
                        : byDirectory                        ? "C:\\A.B"
                                                             : "C:\\A.B\\BASE");
        EXPECT_EQ(driver->Create(maxMessages, 30), kOk);
        EXPECT_EQ(driver->Open(), kOk);
        return driver;
    }

    static MsgStatus Write(MsgDriver& driver, const std::string& text = "Hi\r", const std::string& to = "Bob") {
        driver.StartNew();
        driver.SetSender("Ann");
        driver.SetRecipient(to);
        driver.SetSubject("Test");
        driver.SetDateText("02-15-22");
        driver.SetTimeText("09:30");
        driver.PutString(text);
        return driver.WriteMsg();
    }

    // Private net mail from 2:240/2 to 2:240/1.5.
    static MsgStatus WriteNetmail(MsgDriver& driver) {
        // Uses nearly every setter with a value of its own, so that the layout tests can tell the
        // fields apart in the bytes. The kludge is given without a CR; where it is kept in the
        // text, the driver has to add one.
        driver.StartNew();
        driver.SetSender("Ann");
        driver.SetRecipient("Bob");
        driver.SetSubject("Test");
        driver.SetDateText("02-15-22");
        driver.SetTimeText("09:30");
        driver.SetDestAddr({2, 240, 1, 5});
        driver.SetOrigAddr({2, 240, 2, 0});
        driver.SetAttrPrivate(true);
        driver.SetAttrLocal(true);
        driver.SetAttrKillSent(true);
        driver.SetReplyTo(7);
        driver.SetCost(9);
        driver.PutKludge("\1MSGID: 2:240/2 ABCDEF01");
        driver.PutString("Hi");
        driver.SetAreaKind(MsgAreaKind::Net);
        driver.SetWriteFlag(true);
        return driver.WriteMsg();
    }

    // SeekFirst may leave the driver on another number than the one asked for, hence the
    // comparison. The header has to be read before the text is started.
    static bool Read(MsgDriver& driver, int number) {
        driver.SeekFirst(number);
        return driver.GetMsgNum() == number && driver.ReadHeader() == kOk && driver.StartText() == kOk;
    }

    static std::string TextOf(MsgDriver& driver) {
        std::string text;
        while (!driver.EndOfText()) text += driver.GetChar();
        return text;
    }

    // Starts from 0, below the first number in each format, and so walks through the whole base in
    // the driver's own order.
    static Numbers NumbersOf(MsgDriver& driver) {
        Numbers numbers;
        for (driver.SeekFirst(0); driver.SeekFound(); driver.SeekNext()) numbers.push_back(driver.GetMsgNum());
        return numbers;
    }

    static std::string File(const std::string& name) { return GetFile("C:\\A.B\\" + name); }
    // Overwrites bytes without moving those behind them, as long as the piece lies within the
    // file.
    static void Patch(const std::string& name, std::size_t offset, const std::string& bytes) {
        PutFile("C:\\A.B\\" + name, File(name).replace(offset, bytes.size(), bytes));
    }

    // The destination's point goes into TOPT and both addresses without points into INTL. The
    // sender has point 0, so no FMPT line is expected. Squish, FidoMsg and Hudson keep these lines
    // in the text, while JAM stores the addresses as subfields.
    const std::string netmailText = "\1TOPT 5\r\1INTL 2:240/1 2:240/2\r\1MSGID: 2:240/2 ABCDEF01\rHi";
};

template <typename Driver>
class EveryDriver : public Drivers {
protected:
    // In an empty directory the FidoMsg driver starts with 2.MSG; the others start with 1.
    static constexpr int kFirst = std::is_same_v<Driver, FidoMsgDriver> ? 2 : 1;
    std::unique_ptr<Driver> opened = Opened<Driver>();
};

using DriverTypes = testing::Types<SquishDriver, FidoMsgDriver, HudsonDriver, JamDriver>;
// Every TYPED_TEST below runs once for each of the four drivers, on a fresh base. Inherited
// members need "this->" there, because the base class depends on the type parameter.
TYPED_TEST_SUITE(EveryDriver, DriverTypes);

// Four messages are written and the third, to "SYSOP", is marked as received. The search for a
// name and an alias must then give the first and the fourth: it ignores case, skips received mail
// and passes over "Other".
TYPED_TEST(EveryDriver, FindsTheUnreceivedMailOfANameOrAlias) {
    auto& driver = *this->opened;
    for (const char* to : {"sysop", "Other", "SYSOP", "Sam"}) ASSERT_EQ(this->Write(driver, "Hi\r", to), kOk);
    ASSERT_TRUE(this->Read(driver, this->kFirst + 2));
    driver.SetAttrReceived(true);
    ASSERT_EQ(driver.RewriteHeader(), kOk);

    std::vector<std::string> found;
    for (driver.FindToFirst("Sysop", "sam"); driver.FindToFound(); driver.FindToNext()) {
        found.push_back(driver.GetRecipient());
    }
    EXPECT_THAT(found, ElementsAre("sysop", "Sam"));
}

TYPED_TEST(EveryDriver, KeepsALastReadNumberForEachUser) {
    auto& driver = *this->opened;
    EXPECT_EQ(driver.GetLastRead(7), 0);
    // User 7 is set twice, and the second number must replace the first. User 3 lies between two
    // stored users and user 8 behind them; having no number, both must give 0.
    for (const auto& [user, number] : {std::pair{7, 100}, {2, 20}, {7, 120}}) {
        ASSERT_EQ(driver.SetLastRead(user, number), kOk);
    }
    EXPECT_THAT((Numbers{driver.GetLastRead(2), driver.GetLastRead(3), driver.GetLastRead(7), driver.GetLastRead(8)}),
                ElementsAre(20, 0, 120, 0));
}

// Two drivers work on the same files, and each changes messages from a header that the other has
// made out of date. Only the changes meant may reach the files.
TYPED_TEST(EveryDriver, ChangesFromAnOldViewUndoNothingThatOthersDid) {
    auto& driver = *this->opened;
    const int first = this->kFirst;
    const auto other = Drivers::Opened<TypeParam>();
    for (int n = 0; n < 3; ++n) ASSERT_EQ(this->Write(driver), kOk);
    ASSERT_TRUE(this->Read(driver, first + 2) && this->Read(*other, first + 2));

    // While the first driver still holds the old header of the third message, the second marks
    // that message as sent, appends a fourth and deletes the second. The rewrite that follows must
    // add the received flag and keep the sent flag.
    other->SetAttrSent(true);
    ASSERT_EQ(other->RewriteHeader(), kOk);
    ASSERT_EQ(this->Write(*other), kOk);
    ASSERT_TRUE(this->Read(*other, first + 1));
    ASSERT_EQ(other->DeleteMsg(), kOk);

    driver.SetAttrReceived(true);
    ASSERT_EQ(driver.RewriteHeader(), kOk);
    ASSERT_TRUE(this->Read(*other, first + 2));
    EXPECT_TRUE(other->IsSent() && other->IsReceived());

    ASSERT_TRUE(this->Read(driver, first) && this->Read(*other, first));
    ASSERT_EQ(driver.DeleteMsg(), kOk);
    other->SetAttrReceived(true);
    // The message is already gone. The formats may report that differently, so the results are
    // ignored and only the surviving numbers count: the third and the fourth.
    static_cast<void>(other->RewriteHeader());
    static_cast<void>(other->DeleteMsg());
    EXPECT_THAT(this->NumbersOf(*Drivers::Opened<TypeParam>()), ElementsAre(first + 2, first + 3));
}

TYPED_TEST(EveryDriver, AChangeThatFailsAtAnyWriteLeavesTheFilesAsTheyWere) {
    auto& driver = *this->opened;
    for (int n = 0; n < 3; ++n) ASSERT_EQ(this->Write(driver, std::string(300, 'x')), kOk);
    const auto files = [] {
        std::string all;
        for (const std::string& name : platform::FindNames("C:\\A.B\\*.*")) all += Drivers::File(name);
        return all;
    };
    // Repeats a change and lets its first write fail, then its second, and so on. The change must
    // fail exactly when the fault struck, and a failed one must leave all files byte for byte as
    // before. The round in which the fault is not reached is the one that succeeds, and it ends
    // the loop.
    const auto failEachWrite = [&](auto change) {
        const std::string before = files();
        for (long write = 1;; ++write) {
            platform::InjectFault(platform::Fault::FailOnce, write);
            const bool done = change() == kOk;
            ASSERT_NE(done, platform::FaultStruck());
            if (done) break;
            ASSERT_TRUE(files() == before) << write;
        }
        platform::InjectFault(platform::Fault::None);
    };
    ASSERT_TRUE(this->Read(driver, this->kFirst + 1));
    failEachWrite([&] { return driver.DeleteMsg(); });
    failEachWrite([&] { return this->WriteNetmail(driver); });
    failEachWrite([&] { return this->Write(driver, std::string(9000, 'y')); });
    // Three messages, less the deleted one, plus the two that were written in the end.
    EXPECT_EQ(this->NumbersOf(driver).size(), 4U);
}

// The text of at least 40000 characters is longer than either limit, so Squish and Hudson must
// refuse it and store nothing. FidoMsg and JAM report no limit and have to keep all of it.
TYPED_TEST(EveryDriver, KeepsATextWholeOrNotAtAll) {
    constexpr bool kHudson = std::is_same_v<TypeParam, HudsonDriver>;
    constexpr bool kSquish = std::is_same_v<TypeParam, SquishDriver>;
    std::string text;
    for (int line = 0; text.size() < 40000; ++line) text += "Line " + std::to_string(line) + "\r";
    const auto limit = this->opened->LongestText();
    const std::optional<std::size_t> expected = kSquish ? 34000 : kHudson ? 16320 : std::optional<std::size_t>();
    EXPECT_EQ(limit, expected);
    if (limit) {
        EXPECT_EQ(this->Write(*this->opened, text), MsgStatus::TextTooLong);
        EXPECT_EQ(this->opened->GetMsgCount(), 0);
        // Where the format ends the last line with a CR, that must fit too.
        const MsgStatus full = this->Write(*this->opened, text.substr(0, *limit - 1) + "!");
        EXPECT_EQ(full, kHudson ? MsgStatus::TextTooLong : kOk);
        text = text.substr(0, *limit - 1) + "\r";
    }
    ASSERT_EQ(this->Write(*this->opened, text), kOk);
    // Squish has already stored the text that ends in "!", so the one to compare is the message
    // with the highest number, not the first.
    ASSERT_TRUE(this->Read(*this->opened, this->opened->GetHighNum()));
    EXPECT_TRUE(this->TextOf(*this->opened) == text);
}

class Squish : public Drivers {
protected:
    // Reads the file anew at each call, so the links are seen as they are on disk and not as a
    // driver remembers them.
    static std::uint32_t LongAt(std::size_t offset) {
        LeU32 value;
        File("BASE.SQD").copy(BytesOf(value).data(), sizeof value, offset);
        return value;
    }

    // The frames from the base header's link at `start` on; the backward links must agree.
    static Numbers Chain(std::size_t start) {
        Numbers frames;
        std::uint32_t previous = 0;
        // In a frame the next link is at offset 4 and the previous one at 8. The limit of 20
        // frames ends the walk when a damaged chain runs in a circle.
        for (std::uint32_t frame = LongAt(start); frame != 0 && frames.size() < 20; frame = LongAt(frame + 4)) {
            EXPECT_EQ(LongAt(frame + 8), std::exchange(previous, frame));
            frames.push_back(static_cast<int>(frame));
        }
        // The base header keeps the last frame right behind the first, and it must be where the
        // walk ended. For an empty chain both are 0.
        EXPECT_EQ(LongAt(start + 4), previous);
        return frames;
    }
    static Numbers Messages() { return Chain(104); }
    static Numbers FreeFrames() { return Chain(112); }
};

TEST_F(Squish, WritesTheLayout) {
    const auto driver = Opened<SquishDriver>(500);
    ASSERT_EQ(WriteNetmail(*driver), kOk);
    ASSERT_EQ(driver->SetLastRead(2, 9), kOk);
    // The message header takes 238 bytes, and a zero byte closes the text. The frame has 28 bytes
    // more in front, so behind the base header of 256 the next free place is 256 + 28 + length.
    const auto length = static_cast<std::uint32_t>(238 + netmailText.size() + 1);
    EXPECT_EQ(File("BASE.SQD"), Field(Words({256, 0}) + Longs({1, 1, 0, 0, 2}) + Field("C:\\A.B\\BASE", 80) +
                                          Longs({256, 256, 0, 0, 256 + 28 + length, 500}) + Words({30, 28}),
                                      256) +
                                    Longs({0xAFAE4453, 0, 0, length, length, 0, 0}) + Longs({0x0181}) +
                                    Field("Ann", 36) + Field("Bob", 36) + Field("Test", 72) +
                                    Words({2, 240, 2, 0, 2, 240, 1, 5}) +
                                    Words({kWrittenDate, kWrittenTime, kNowDate, kNowTime, 0}) + Field(Longs({7}), 44) +
                                    "15 Feb 22  09:30:00\0"s + netmailText + '\0');
    // The third number is the hash of the recipient in small letters. Each letter shifts it by
    // four bits and is added: "bob" goes from 0x62 over 0x68F to 0x6952.
    EXPECT_EQ(File("BASE.SQI"), Longs({256, 1, 0x6952}));
    // Four bytes for each user, found by the user's number: setting user 2 fills the places of 0
    // and 1 with zeros.
    EXPECT_EQ(File("BASE.SQL"), Longs({0, 0, 9}));
    EXPECT_EQ(SquishDriver::Hash("Alexander Hamilton"), SquishDriver::Hash("ALEXANDER HAMILTON"));
}

// Here the base header has 300 bytes instead of 256 and the frame header 32 instead of 28, so the
// driver must go by the lengths in the file. The ten bytes of control information in front of the
// text are no part of what is read, and neither is anything behind the zero byte. The last index
// record has no frame, so its number 77 must not turn up.
TEST_F(Squish, ReadsATossersBaseWithLongerHeadersAndControlInformation) {
    const std::string message = Longs({0x10004}) + Field("Ann", 36) + Field("Bob", 36) + Field("Test", 72) +
                                Words({2, 240, 2, 3, 0, 0, 0, 0, kWrittenDate, kWrittenTime + 6, kNowDate, kNowTime}) +
                                std::string(66, '\0') + "\1MSGID: x\0Hello\r\0junk"s;
    const auto length = static_cast<std::uint32_t>(message.size());
    const std::string base = Words({300, 0}) + Field(Longs({1, 1, 0, 0, 42}), 100) +
                             Longs({300, 300, 0, 0, 332 + length, 0}) + Words({0, 32});
    PutFile("C:\\A.B\\base.sqd", Field(base, 300) + Longs({0xAFAE4453, 0, 0, length, length, 10, 0, 0}) + message);
    PutFile("C:\\A.B\\base.sqi", Longs({300, 41, 0, 300, 77, 0}));

    SquishDriver driver;
    driver.SetPath("C:\\A.B\\BASE.SQD");
    ASSERT_EQ(driver.Open(), kOk);
    ASSERT_EQ(Write(driver), kOk);
    EXPECT_THAT(NumbersOf(driver), ElementsAre(41, 42));
    EXPECT_THAT(Messages(), ElementsAre(300, 332 + length));
    ASSERT_TRUE(Read(driver, 41));
    // The place in the index, which is not the message number 41.
    EXPECT_EQ(driver.GetCurNum(), 1);
    EXPECT_EQ(driver.GetDateText() + driver.GetTimeText() + TextOf(driver), "02-15-2209:30:12Hello\r");
    EXPECT_EQ(driver.GetOrigAddr(), (FidoAddr{2, 240, 2, 3}));
    EXPECT_EQ(driver.GetArrival(), platform::FakeClock::kStart);
    EXPECT_TRUE(driver.IsReceived() && !driver.IsEchoed());

    Patch("BASE.SQD", 0, Words({357}));
    EXPECT_EQ(driver.Open(), MsgStatus::BadHeaderLength);
}

// A frame takes 267 bytes besides the text, so the four begin at 256, 656, 956 and 1306.
TEST_F(Squish, ReusesTheSmallestFreeFrameThatIsLonger) {
    const auto driver = Opened<SquishDriver>();
    // Frames of 400, 300, 350 and 300 bytes.
    for (const int size : {133, 33, 83, 33}) ASSERT_EQ(Write(*driver, std::string(size, 'x')), kOk);
    // Freed frames join the end of their chain, so this order of deleting shows in the next check.
    for (const int number : {1, 3, 2}) {
        ASSERT_TRUE(Read(*driver, number));
        ASSERT_EQ(driver->DeleteMsg(), kOk);
    }
    EXPECT_THAT(FreeFrames(), ElementsAre(256, 956, 656));
    // This message needs 300 bytes. The free frame at 656 has exactly that, but the driver wants a
    // longer one and takes the 350 bytes at 956, not the 400 at 256.
    ASSERT_EQ(Write(*driver, std::string(33, 'y')), kOk);
    EXPECT_THAT(FreeFrames(), ElementsAre(256, 656));
    EXPECT_THAT(Messages(), ElementsAre(1306, 956));
    EXPECT_THAT(NumbersOf(*driver), ElementsAre(4, 5));
}

TEST_F(Squish, PurgesBehindTheSkippedMessagesAndRewritesLeaveTheChains) {
    const auto driver = Opened<SquishDriver>(4);
    const auto reader = Opened<SquishDriver>();
    // Offset 12 holds the number of messages that a purge must skip. With a limit of four, the
    // fifth message therefore pushes out the third, at 796, and not the first.
    Patch("BASE.SQD", 12, Longs({2}));
    for (int n = 0; n < 4; ++n) ASSERT_EQ(Write(*driver), kOk);
    ASSERT_TRUE(Read(*reader, 4));
    ASSERT_EQ(Write(*driver), kOk);
    // The reader loaded message 4 when its frame still followed the purged one and its index
    // record was the fourth. The rewrite must find the record in its new place and must not bring
    // back the old link.
    reader->SetAttrReceived(true);
    ASSERT_EQ(reader->RewriteHeader(), kOk);
    EXPECT_THAT(NumbersOf(*reader), ElementsAre(1, 2, 4, 5));
    EXPECT_THAT(Messages(), ElementsAre(256, 526, 1066, 1336));
    // Index records have 12 bytes, so this is the third. Its hash is 0 now that the message is
    // received.
    EXPECT_EQ(File("BASE.SQI").substr(24, 12), Longs({1066, 4, 0}));
}

// Each round builds the same base again and kills a child process at a later write, until the
// child gets through without reaching it.
TEST_F(Squish, TheChainsAreWholeAgainAfterAKillAtAnyWrite) {
    bool done = false;
    for (long write = 1; !done; ++write) {
        SCOPED_TRACE(write);
        Dos_ClearDir("C:\\A.B\\", false);
        // Full, and with two free frames: the next message takes one of them, and the purge frees a third.
        const auto driver = Opened<SquishDriver>(3);
        for (int n = 0; n < 5; ++n) ASSERT_EQ(Write(*driver, std::string(50, 'x')), kOk);
        done = RunInProcesses(1, [&](int) {
            platform::InjectFault(platform::Fault::Kill, write);
            return Write(*Opened<SquishDriver>()) == kOk;
        });
        const Numbers numbers = NumbersOf(*Opened<SquishDriver>());
        // The base as it was, with the new message but not yet purged, or finished. Other states
        // would mean a lost or half-written message.
        ASSERT_THAT(numbers, AnyOf(Numbers{3, 4, 5}, Numbers{3, 4, 5, 6}, Numbers{4, 5, 6}));
        ASSERT_EQ(Messages().size(), numbers.size());
        // Called for the checks of the links inside Chain; the frames themselves do not matter
        // here.
        FreeFrames();

        // Whatever state was left, the next message must bring the base back to its limit of
        // three, with the count in the header to match.
        ASSERT_EQ(Write(*driver, "Last\r"), kOk);
        const int last = numbers.back() + 1;
        ASSERT_THAT(NumbersOf(*driver), ElementsAre(last - 2, last - 1, last));
        ASSERT_EQ(Messages().size(), 3U);
        ASSERT_EQ(File("BASE.SQD").substr(0, 8), Words({256, 0}) + Longs({3}));
    }
}

TEST_F(Squish, HoldsManyThousandMessages) {
    const auto driver = Opened<SquishDriver>();
    for (int n = 0; n < 5300; ++n) ASSERT_EQ(Write(*driver), kOk);
    EXPECT_EQ(NumbersOf(*Opened<SquishDriver>()).size(), 5300U);
}

using FidoMsg = Drivers;

TEST_F(FidoMsg, WritesTheLayoutUnderTheNextNumber) {
    const auto driver = Opened<FidoMsgDriver>();
    ASSERT_EQ(WriteNetmail(*driver), kOk);
    EXPECT_TRUE(std::filesystem::exists(driveC.path() + "/A.B/2.msg"));
    // The first 144 bytes are the two names and the subject. The packed times stand before the
    // dates here, the reverse of Squish.
    EXPECT_EQ(File("2.MSG"), Field("Ann", 36) + Field("Bob", 36) + Field("Test", 72) + "15 Feb 22  09:30:00\0"s +
                                 Words({0, 1, 2, 9, 240, 240, kWrittenTime, kWrittenDate, kNowTime, kNowDate}) +
                                 Words({7, 0x0181, 0}) + netmailText + '\0');
    // A message that is started but not written must leave no file behind.
    driver->StartNew();
    driver->Close();
    EXPECT_THAT(platform::FindNames("C:\\A.B\\*.*"), ElementsAre("2.MSG"));
}

TEST_F(FidoMsg, ReadsDatesZonesAndPointsInTheirKnownForms) {
    // The header gives the sender as 6/4 and the recipient as 7/3, without zones, which are then
    // 1. INTL changes the zones and leaves net and node alone; without it, the zone of MSGID
    // serves for both. FMPT and TOPT add points if they are numbers, and lines behind a zero byte
    // do not count. An unknown month becomes 00, and a date that cannot be read is replaced by a
    // fixed one.
    const struct {
        std::string date, text, expected;
    } cases[] = {
        {"15 Feb 95  09:30:00", "\1INTL 2:240/1 1:105/2\r\n\1FMPT 3\r", "02-15-95 09:30 1:6/4.3 2:7/3"},
        {"15 FEB 95 09:30:00", "\1MSGID: 2:240/5 1\r\1TOPT 8\r\1FMPT x\r", "02-15-95 09:30 2:6/4 2:7/3.8"},
        {"Wed  5 Feb 95  9:30", "x\r\0\1FMPT 3\r"s, "02-05-95 09:30 1:6/4 1:7/3"},
        {"15-02-1995 09:30", "", "02-15-95 09:30 1:6/4 1:7/3"},
        {"15 Foo 95  09:30:00", "", "00-15-95 09:30 1:6/4 1:7/3"},
        {"", "", "09-06-89 19:76 1:6/4 1:7/3"},
        {"yesterday", "", "09-06-89 19:76 1:6/4 1:7/3"},
    };
    for (const auto& [date, text, expected] : cases) {
        PutFile("C:\\A.B\\5.MSG",
                std::string(144, '\0') + Field(date, 20) + Field(Words({0, 3, 4, 0, 6, 7}), 26) + text);
        const auto driver = Opened<FidoMsgDriver>();
        ASSERT_TRUE(Read(*driver, 5));
        EXPECT_EQ(driver->GetDateText() + ' ' + driver->GetTimeText() + ' ' + FidoAddr_ToText(driver->GetOrigAddr()) +
                      ' ' + FidoAddr_ToText(driver->GetDestAddr()),
                  expected);
    }
}

TEST_F(FidoMsg, FollowsTheDirectoryAndSparesAMessageThatTookOverANumber) {
    // Case does not matter in the names, but X9.MSG has no plain number and is passed over.
    for (const std::string name : {"1.MSG", "5.Msg", "7.msg", "X9.MSG"}) PutFile("C:\\A.B\\" + name, Field("", 190));
    const auto driver = Opened<FidoMsgDriver>();
    const auto other = Opened<FidoMsgDriver>();
    EXPECT_THAT(NumbersOf(*driver), ElementsAre(1, 5, 7));
    ASSERT_EQ(Write(*other), kOk);
    ASSERT_TRUE(Read(*driver, 8));
    // The number 8 is freed and given to another message while the first driver still holds the
    // old one. Deleting by number alone would hit the wrong message, so the driver has to notice
    // and refuse.
    ASSERT_EQ(other->DeleteMsg(), kOk);
    ASSERT_EQ(Write(*other, "Hi\r", "Someone else"), kOk);
    EXPECT_EQ(driver->DeleteMsg(), MsgStatus::NoMessage);
    // Even with the header of the one that had the number before.
    ASSERT_EQ(other->DeleteMsg(), kOk);
    ASSERT_EQ(Write(*other), kOk);
    ASSERT_TRUE(Read(*driver, 8) && other->DeleteMsg() == kOk);
    // Sender, recipient, subject and date are the same as before and just the text differs, so
    // comparing headers would not be enough.
    ASSERT_EQ(Write(*other, "Ho\r"), kOk);
    EXPECT_EQ(driver->DeleteMsg(), MsgStatus::NoMessage);
    EXPECT_EQ(driver->DeleteMsg(), MsgStatus::NoMessage) << "a second try";
    EXPECT_THAT(NumbersOf(*driver), ElementsAre(1, 5, 7, 8));
}

using Hudson = Drivers;

TEST_F(Hudson, WritesAndDeletesInTheLayout) {
    const auto driver = Opened<HudsonDriver>();
    ASSERT_EQ(WriteNetmail(*driver), kOk);
    ASSERT_EQ(driver->SetLastRead(1, 120), kOk);
    // Three words for the lowest number, the highest and the count, then one for each of 200
    // boards. Board 12 is at 6 + 11 * 2 = 28.
    const std::string info = Field(Field(Words({1, 1, 1}), 6 + 22) + Words({1}), 406);
    const auto header = [](std::uint32_t attributes) {
        return Words({1, 7, 0, 0, 0, 1, 240, 1, 240, 2}) + Bytes({2, 2, 9, 0, attributes, 0x01, 12}) +
               Counted("09:30", 5) + Counted("02-15-22", 8) + Counted("Bob", 35) + Counted("Ann", 35) +
               Counted("Test", 72);
    };
    EXPECT_EQ(File("MSGINFO.BBS"), info);
    EXPECT_EQ(File("MSGHDR.BBS"), header(0x4E));
    EXPECT_EQ(File("MSGIDX.BBS") + File("MSGTOIDX.BBS"), Bytes({1, 0, 12}) + Counted("Bob", 35));
    // Text is kept in blocks of a length byte and 255 characters, and the driver ends the last
    // line with a CR.
    EXPECT_EQ(File("MSGTXT.BBS"), Counted(netmailText + '\r', 255));
    EXPECT_EQ(File("NETMAIL.BBS") + File("ECHOMAIL.BBS"), Words({0}));
    // Each user has 200 words, one for each board: user 1 and board 12 give 400 + 22.
    EXPECT_EQ(File("LASTREAD.BBS"), Field(Field("", 422) + Words({120}), 800));

    ASSERT_EQ(driver->DeleteMsg(), kOk);
    // Deleting sets a bit in the header and blanks the index, but the counts stay as they were.
    EXPECT_EQ(File("MSGINFO.BBS"), info);
    EXPECT_EQ(File("MSGHDR.BBS"), header(0x4F));
    EXPECT_EQ(File("MSGIDX.BBS") + File("MSGTOIDX.BBS"), Bytes({0xFF, 0xFF, 12}) + Counted("* Deleted *", 35));
}

TEST_F(Hudson, FindsTheMessagesOfItsBoardInAPackedBase) {
    // Numbers begin at 5000 and have gaps, so a record's place cannot be worked out from its
    // number. Two of the four belong to board 3 and must stay hidden. Each header points to text
    // blocks 1 and 2, so "Hel" and "lo" have to be joined and block 0 left out.
    std::string headers;
    std::string index;
    for (const auto& [number, area] : {std::pair{5000U, 12U}, {5001U, 3U}, {5400U, 12U}, {5401U, 3U}}) {
        headers += Words({number, 0, 0, 0, 1, 2, 0, 0, 240, 2}) + Bytes({0, 2, 0, 0, 0, 0x08, area}) +
                   Counted("09:30", 5) + Counted("02-15-22", 8) + Counted("Bob", 35) + Counted("Ann", 35) +
                   Counted("Test", 72);
        index += Words({number}) + Bytes({area});
    }
    PutFile("C:\\A.B\\MSGINFO.BBS", Field(Words({5000, 5401, 4}), 406));
    PutFile("C:\\A.B\\MSGHDR.BBS", headers);
    PutFile("C:\\A.B\\MSGIDX.BBS", index);
    PutFile("C:\\A.B\\MSGTOIDX.BBS", Field("", 4 * 36));
    PutFile("C:\\A.B\\MSGTXT.BBS", Counted("other", 255) + Counted("Hel", 255) + Counted("lo\r", 255));

    const auto driver = Opened<HudsonDriver>();
    EXPECT_THAT(NumbersOf(*driver), ElementsAre(5000, 5400));
    ASSERT_TRUE(Read(*driver, 5400));
    EXPECT_EQ(driver->GetSender() + TextOf(*driver), "AnnHello\r");
    EXPECT_TRUE(driver->IsCrash());
    // 5401 is on the other board, so seeking it must not lead there.
    driver->SeekFirst(5401);
    EXPECT_EQ(driver->GetMsgNum(), 5400);
    EXPECT_THAT((Numbers{driver->GetBoardHighNums()[2], driver->GetLowNum(), driver->GetIndexCount()}),
                ElementsAre(5401, 5000, 4));
}

TEST_F(Hudson, RefusesAFullOrInconsistentBase) {
    const auto driver = Opened<HudsonDriver>();
    // Sets the highest number. The next message gets 0xFFFE and still fits; the one after would
    // get 0xFFFF, which marks deleted messages in the index.
    Patch("MSGINFO.BBS", 2, Words({0xFFFD}));
    EXPECT_EQ(Write(*driver), kOk);
    EXPECT_EQ(Write(*driver), MsgStatus::BaseFull);
    // With the number low again, only the size of the text file can be the reason for the second
    // refusal.
    Patch("MSGINFO.BBS", 2, Words({1}));
    ASSERT_EQ(MsgFile_Extend("C:\\A.B\\MSGTXT.BBS", 65281 * 256), kOk);
    EXPECT_EQ(Write(*driver), MsgStatus::BaseFull);
    EXPECT_EQ(driver->GetIndexCount(), 1);

    // Three bytes are one whole index record, so the index now has one more than the other files.
    PutFile("C:\\A.B\\MSGIDX.BBS", File("MSGIDX.BBS") + "xyz");
    EXPECT_EQ(driver->Open(), MsgStatus::Inconsistent);
}

TEST_F(Hudson, AMessageThatItsWriterLeftUncountedIsCompletedOrWithoutItsTextDeleted) {
    ASSERT_EQ(WriteNetmail(*Opened<HudsonDriver>()), kOk);
    const auto all = [] {
        return File("MSGINFO.BBS") + File("MSGIDX.BBS") + File("MSGTOIDX.BBS") + File("NETMAIL.BBS");
    };
    // Restores the state of a writer that stopped after the text and the header: both are there,
    // but counts and indexes know nothing of them.
    const auto backToTheHeader = [] {
        PutFile("C:\\A.B\\MSGINFO.BBS", Field(Words({1}), 406));
        for (const std::string name : {"MSGIDX", "MSGTOIDX", "NETMAIL"}) PutFile("C:\\A.B\\" + name + ".BBS", "");
    };
    const std::string whole = all();
    backToTheHeader();
    // The first write during opening fails, and yet the driver must open. Taking the lock later
    // has to complete the message, until the files equal those of an undisturbed write.
    platform::InjectFault(platform::Fault::DiskFull, 1);
    const auto driver = Opened<HudsonDriver>();
    platform::InjectFault(platform::Fault::None);
    ASSERT_TRUE(driver->Lock() && driver->Unlock());
    EXPECT_EQ(all(), whole);

    backToTheHeader();
    // Without its text the message cannot be completed. It keeps its number but counts as deleted,
    // so the new message becomes 2 and is the only one found.
    PutFile("C:\\A.B\\MSGTXT.BBS", "");
    ASSERT_EQ(Write(*driver), kOk);
    EXPECT_THAT(NumbersOf(*driver), ElementsAre(2));
}

using Jam = Drivers;

std::string Subfield(std::uint32_t id, const std::string& data) {
    return Longs({id, static_cast<std::uint32_t>(data.size())}) + data;
}

TEST_F(Jam, WritesAndDeletesInTheLayout) {
    constexpr std::uint32_t kNone = 0xFFFFFFFF;
    constexpr std::uint32_t kNow = platform::FakeClock::kStart;
    constexpr std::uint32_t kCrcOfBob = 0x0A344EBF;
    const auto driver = Opened<JamDriver>();
    ASSERT_EQ(WriteNetmail(*driver), kOk);
    ASSERT_EQ(driver->SetLastRead(7, 1), kOk);
    const std::string subfields = Subfield(4, "2:240/2 ABCDEF01") + Subfield(3, "Bob") + Subfield(2, "Ann") +
                                  Subfield(6, "Test") + Subfield(1, "2:240/1.5") + Subfield(0, "2:240/2");
    // Of all the header bytes, deleting may change just these three values: the change counter
    // rises, the active count falls and the top bit of the attributes is set. The date 1644917400
    // is 15.02.2022 09:30 in seconds since 1970.
    const auto headers = [&](std::uint32_t changes, std::uint32_t active, std::uint32_t attributes) {
        return Field("JAM\0"s + Longs({kNow, changes, active, kNone, 1}), 1024) + "JAM\0"s +
               Longs({1, static_cast<std::uint32_t>(subfields.size()), 0, 0x80164504, kNone, 7, 0, 0}) +
               Longs({1644917400, 0, kNow, 1, attributes, 0, 0, 4, kNone, 9}) + subfields;
    };
    EXPECT_EQ(File("BASE.JHR"), headers(1, 1, 0x02000025));
    EXPECT_EQ(File("BASE.JDX") + File("BASE.JDT"), Longs({kCrcOfBob, 1024}) + "Hi\r\n");
    EXPECT_EQ(File("BASE.JLR"), Longs({7, 7, 1, 1}));

    ASSERT_EQ(driver->DeleteMsg(), kOk);
    EXPECT_EQ(File("BASE.JHR"), headers(2, 0, 0x82000025));
    // The record stays with its offset and loses only the recipient's checksum, so the numbers of
    // later messages do not shift.
    EXPECT_EQ(File("BASE.JDX"), Longs({kNone, 1024}));
}

TEST_F(Jam, GivesControlLinesBackInFrontOfTheTextAndForgetsTheLastAddresses) {
    const auto driver = Opened<JamDriver>();
    // Offset 20 holds the number of the first message, so the two messages become 100 and 101.
    Patch("BASE.JHR", 20, Longs({100}));
    ASSERT_EQ(WriteNetmail(*driver), kOk);
    driver->StartNew();
    driver->SetRecipient("All");
    driver->PutLine("Text");
    // These lines are put after the text but must come back in front of it, with the blanks around
    // "Box" trimmed. The FMPT line does not come back.
    for (const char* line : {"\1REPLY: 2:240/5 1", "\1PID:  Box ", "\1TID: x", "\1PATH: 240/2", "\1FMPT 1"}) {
        driver->PutKludge(line);
    }
    ASSERT_EQ(driver->WriteMsg(), kOk);
    // Message 100 is read first, so that its addresses are in the driver when 101, which has none,
    // is loaded.
    ASSERT_TRUE(Read(*driver, 100) && Read(*driver, 101));
    EXPECT_EQ(TextOf(*driver), "\1REPLY: 2:240/5 1\r\1PID: Box\r\1TID: x\r\1PATH: 240/2\rText\r");
    EXPECT_EQ(driver->GetDestAddr(), FidoAddr{});
}

TEST_F(Jam, LocksNestAndAWriterFollowsAPackToTheNewFiles) {
    const auto driver = Opened<JamDriver>();
    const auto other = Opened<JamDriver>();
    // Two locks and one unlock leave the base locked, so the other driver gets no lock and has
    // none to release.
    ASSERT_TRUE(driver->Lock() && driver->Lock() && driver->Unlock());
    EXPECT_FALSE(other->Lock());
    EXPECT_FALSE(other->Unlock());
    ASSERT_TRUE(driver->Unlock());

    PutFile("C:\\A.B\\PACKED", File("BASE.JHR"));
    // The other driver still has the replaced file open. It must notice and write to the new one,
    // or a fresh driver would not find its message.
    ASSERT_EQ(platform::ReplaceFile("C:\\A.B\\PACKED", "C:\\A.B\\BASE.JHR"), platform::DosError::None);
    ASSERT_EQ(Write(*other), kOk);
    EXPECT_TRUE(Read(*Opened<JamDriver>(), 1));
}

}  // namespace
}  // namespace vlm
