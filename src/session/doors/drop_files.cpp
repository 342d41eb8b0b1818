#include "session/doors/drop_files.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "comm/modem/line_port.h"
#include "foundation/io/text_file.h"
#include "foundation/util/dates.h"
#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/screen.h"
#include "foundation/util/strings.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr std::string_view kVlminfoName = "VLMINFO1.DEF";
constexpr int kKilobyte = 1024;

// One line of a drop file.
struct Line {
    Line(std::string value) : text(std::move(value)) {}
    Line(const char* value) : text(value) {}
    template <std::size_t N>
    Line(const PString<N>& value) : text(value.str()) {}
    Line(std::int64_t value) : text(std::to_string(value)) {}
    Line(Le32 value) : text(std::to_string(value)) {}

    std::string text;
};

void WriteDropFile(std::string_view directory, std::string_view name, std::initializer_list<Line> lines) {
    TextWriter file = WriteTextFile(std::string(directory).append(name), TextWriteMode::Rewrite);
    if (!file) return;
    for (const Line& line : lines) {
        // Doors read by line number, so no value may begin a line of its own.
        std::string text = line.text;
        std::ranges::replace_if(
            text, [](char c) { return c == '\r' || c == '\n' || c == '\x1A'; }, ' ');
        file.WriteLine(text);
    }
}

// Of "DD.MM.YYYY".
std::string AmericanDate(std::string_view date) {
    return Str_Copy(date, 4, 2) + "/" + Str_Copy(date, 1, 2) + "/" + Str_Copy(date, 9, 2);
}

std::string HoursAndMinutes(Seconds time) { return Str_Left(Date_SecsToTimeText(time), 5); }

// The values that several formats share.
struct Facts {
    explicit Facts(Session& session)
        : box(session.board().globData),
          record(session.record()),
          user(session.user()),
          port(session.board().portData.portNumber),
          local(session.line().isLocal()),
          comNumber(session.line().settings().comNumber),
          portSpeed(session.line().portSpeed()),
          minutesLeft(session.SecsLeft() / kSecsPerMinute),
          minutesOnline(User_OnlineSecs(session) / kSecsPerMinute) {}

    int ComOrZero() const { return local ? 0 : comNumber; }
    const char* LocalMark() const { return local ? "-1" : "0"; }
    // Doors count levels upwards.
    std::int64_t SecurityLevel() const { return std::int64_t{kLowestLevel} - user.userLevel; }
    std::string Town() const { return user.postalCode.str() + " " + user.city.str(); }

    // A real name of one word is a last name.
    std::string FirstName() const { return Str_Left(user.realName, Str_Pos(" ", user.realName) - 1); }
    std::string LastName() const { return user.realName.str().substr(Str_Pos(" ", user.realName)); }
    std::string LastWordOfName() const { return user.realName.str().substr(Str_LastPos(" ", user.realName)); }

    const GlobDataRec& box;
    const SessionRec& record;
    const UserRec& user;
    int port;
    bool local;
    int comNumber;
    std::int32_t portSpeed;
    std::int32_t minutesLeft;
    std::int32_t minutesOnline;
};

}  // namespace

// The lines stand five to a row.
// clang-format off

void Door_WriteDorinfo(Session& session, std::string_view directory) {
    const Facts call(session);
    const bool split = call.box.splitRealName;
    const std::string device = "COM" + std::to_string(call.ComOrZero());
    const std::string settings = std::to_string(call.local ? 0 : call.portSpeed) + " BAUD,N,8,1";
    WriteDropFile(directory, "DORINFO1.DEF", {
        call.box.boxName, call.box.sysopAlias, " ", device, settings,
        "0", split ? call.FirstName() : call.user.name.str(), split ? call.LastName() : "", call.user.city, "1",
        call.SecurityLevel(), call.minutesLeft, call.LocalMark(),
    });
}

void Door_WriteVlminfo(Session& session, std::string_view directory) {
    const Facts call(session);
    const UserRec& user = call.user;
    const auto mask = [&](int index) { return Flags_ToText(user.commandMasks.at(index)); };
    WriteDropFile(directory, kVlminfoName, {
        call.box.boxName, call.box.sysopAlias, call.box.sysopName, call.box.totalCalls, call.box.callsToday,
        call.comNumber, call.portSpeed, call.record.connectSpeed, user.name, user.realName,
        user.street, user.postalCode, user.city, user.country, user.phone,
        user.workPhone, user.fax, user.dataPhone, user.birthDate, static_cast<int>(session.terminal().emulation()),
        user.readLevel, user.writeLevel, user.userLevel, mask(0), mask(1),
        mask(2), mask(3), call.minutesLeft, call.LocalMark(),
    });
}

void Door_WriteDoorSys(Session& session, std::string_view directory) {
    const Facts call(session);
    const UserRec& user = call.user;
    WriteDropFile(directory, "DOOR.SYS", {
        call.ComOrZero(), call.portSpeed, "8", call.port, call.portSpeed,
        "Y", "N", "Y", "Y", user.realName,
        call.Town(), user.phone, user.dataPhone, "", call.SecurityLevel(),
        user.calls, AmericanDate(Date_TodayText()), "0", call.minutesLeft, "GR",
        user.screenLines, "N", "A", "A", "12/31/99",
        "-1", "Z", user.uploads, user.downloads, user.bytesToday / kKilobyte,
        "999999999", AmericanDate(user.birthDate), "", "", call.box.sysopName,
        call.box.sysopAlias, "23:59", "Y", "Y", "Y",
        "15", "0", "01/01/95", "00:00", "00:00",
        "9999", "0", user.bytesUploaded / kKilobyte, user.bytesDownloaded / kKilobyte, "",
        "0", "0",
    });
}

void Door_WriteCallinfo(Session& session, std::string_view directory) {
    const Facts call(session);
    const UserRec& user = call.user;
    const Seconds previous = call.record.previousLogin;
    const std::string lastCall = AmericanDate(Date_SecsToDateText(previous)) + " " + HoursAndMinutes(previous);
    const std::string birth =
        Str_Copy(user.birthDate, 4, 3) + Str_Copy(user.birthDate, 1, 3) + Str_Copy(user.birthDate, 9, 2);
    WriteDropFile(directory, "CALLINFO.BBS", {
        user.realName, call.portSpeed, call.Town(), call.SecurityLevel(), call.minutesLeft,
        "COLOR", "", "-1", call.minutesOnline, HoursAndMinutes(Date_Now()),
        HoursAndMinutes(call.record.loginTime), "A", "0", "9999", "999999999",
        "999999999", user.phone, lastCall, "NOVICE", "Z",
        "01/01/95", user.totalMinutes, user.screenLines, "0", "0",
        "0", "8", call.local ? "LOCAL" : "REMOTE", call.comNumber, birth,
    });
}

void Door_WritePcboard(Session& session, std::string_view directory) {
    const Facts call(session);
    WriteDropFile(directory, "PCBOARD.SYS", {
        "ON", "OFF", "ON", "OFF", "",
        "YES", "Y", ScrollLockOn() ? "YES" : "NO", call.portSpeed, session.line().connectSpeed(),
        "-1", call.FirstName(), "", call.user.calls, call.minutesOnline,
        Date_SecsToDateText(call.record.previousLogin), call.record.timeLimits.minutesPerDay, "999999999", "A", "A",
        "A", "0", "0", "0", call.user.realName,
        call.minutesLeft, call.port, "23:59", "NO", "NO",
        "0", call.ComOrZero(),
    });
}

void Door_WriteGtuser(Session& session, std::string_view directory) {
    const Facts call(session);
    WriteDropFile(directory, "GTUSER.BBS", {
        "A", call.FirstName(), call.LastWordOfName(), "", call.portSpeed,
        "ANSI", call.minutesLeft, "99", HoursAndMinutes(Date_Now()),
    });
}

// clang-format on

std::optional<DoorCaller> Door_ReadVlminfo(const Board& board) {
    TextReader file = OpenTextFile(board.portData.tempDir.str().append(kVlminfoName));
    if (!file) return std::nullopt;

    std::array<std::string, 29> lines;
    for (std::string& line : lines) line = file.ReadLine().value_or("");
    const auto line = [&](int number) { return lines.at(number - 1); };
    return DoorCaller{.userName = Str_Left(line(9), decltype(UserRec::name)::kCapacity),
                      .comNumber = Str_TextToLong(line(6)),
                      .portSpeed = Str_TextToLong(line(7)),
                      .connectSpeed = Str_TextToLong(line(8)),
                      .minutesLeft = Str_TextToLong(line(28)),
                      .local = line(29) == "-1"};
}

}  // namespace vlm
