// A list's first page must not depend on the size of its area, and news and exports must grow linearly.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "areas/factory.h"
#include "boardui/context.h"
#include "boardui/entries/walks.h"
#include "boardui/lists/entry_lists.h"
#include "boardui/news/news.h"
#include "comm/modem/line_port.h"
#include "comm/port/memory_port_fixture.h"
#include "foundation/io/cached_file.h"
#include "foundation/isam/matrices.h"
#include "foundation/lang/lang.h"
#include "foundation/records/databases.h"
#include "foundation/startup/startup.h"
#include "foundation/util/numbers.h"
#include "install/make_board.h"
#include "measure.h"
#include "platform/process.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr int kRounds = 5;
constexpr int kPagesPerRound = 100;
// The larger area has a hundred times the entries, 50,000 against 500, yet its first page may take
// only twice as long.
constexpr double kMostForPage = 2;
constexpr double kMostForFourTimes = 5;

void Check(bool succeeded) {
    if (!succeeded) std::abort();
}

template <typename Work>
double Best(Work work) {
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < kRounds; ++round) best = std::min(best, bench::Seconds(work));
    return best;
}

// The sysop on a line in memory.
class Bench final : private SessionServices {
public:
    explicit Bench(Board& board)
        : databases_(board), line_(board, 0, false), session_(board, databases_, line_, *this) {
        line_.Attach(std::make_unique<MemoryPort>(), {.kind = PortKind::Fossil});
        // The session below is opened by a user's name, so the databases come first.
        Check(User_Open(databases_) && Area_Open(databases_) && Sys_Open(databases_) && CmdDb_Open(databases_));
        Check(Session_Open(session_, "SYSOP"));
        session_.user().newSince = 1;
    }

    // Copies an area of the new board and gives it a number and name of its own from the running
    // count: the first becomes 50000001 and "/BENCH/50000001".
    AreaRec AddArea(int entries) {
        AreaRec area = Area_ReadAny(databases_, "/LOCAL/TALK").value();
        area.number = Str_LongToText(50000000 + ++areas_);
        area.name = "/BENCH/" + area.number.str();
        area.dir = "";
        area.changed = Date_Now();
        Check(Area_Add(*databases_.areas, area));

        const AreaBasePtr base = Base_Open(databases_, area, OpenMode::WriteMany);
        for (int entry = 1; entry <= entries; ++entry) {
            Check(base->InitNew());
            base->SetFrom("joe@far.away");
            base->SetSubject("Message " + std::to_string(entry));
            base->WriteLine("Text", TextPart::Body);
            Check(base->WriteNew());
        }
        return area;
    }

    // Time for one page: the best round divided by its 100 pages. Adding the area and its messages
    // is not measured.
    double FirstPage(int entries) {
        const std::int32_t area = Area_Number(AddArea(entries));
        return Best([&] {
                   for (int page = 0; page < kPagesPerRound; ++page) {
                       // The Esc must be waiting before the list runs, because nobody types while
                       // it waits for a key.
                       Type("\x1B");
                       Check(EntryList_Run(session_.ui(), {.area = area}));
                   }
               }) /
               kPagesPerRound;
    }

    // Subscribes to further areas until there are that many, and steps through them all.
    double News(int areas) {
        const auto subscriptions = UserNews_Open(session_.board());
        subscriptions->SetUser(session_.user().newsRow);
        // The count outlasts the call: after 500 areas, a call for 2,000 adds only the missing
        // 1,500. Each new area gets a single message.
        for (; subscribed_ < areas; ++subscribed_) Check(subscriptions->SetOn(AddArea(1).newsColumn, true));
        return Best([&] {
            // One "+" for each area, to step on to the next.
            Type(std::string(static_cast<std::size_t>(areas), '+'));
            Check(News_ListNew(session_.ui(), AreaFilter::Any, 0));
            // Proves that the walk came to the last area added. The two areas of the page rows
            // count too, so after 500 subscriptions this is "/BENCH/50000502".
            Check(session_.area().name == "/BENCH/" + Str_LongToText(50000000 + areas_));
        });
    }

    // Every second entry, so that each mark is a range of its own.
    double Export(int count) {
        // Twice as many entries as marks: 15,000 marks need 30,000 messages and fall on the
        // numbers 2, 4, 6 and so on.
        const std::int32_t area = Area_Number(AddArea(2 * count));
        MarkList marks;
        for (int mark = 1; mark <= count; ++mark) Check(marks.MarkNumber(area, 2 * mark, MarkKind::Message));
        marks.Select({.mode = SelectionMode::AllMarks});
        return Best([&] {
            CachedFile output;
            // Truncated, so that each round writes the whole export into an empty file.
            Check(output.Open("C:\\EXPORT.TXT", {.truncate = true}));
            Check(Walk_Export(session_.ui(), marks, WalkChecks::Files, output, {}, 1));
            // Takes away what the export sent to the line, so that output does not pile up from
            // round to round.
            Type("");
        });
    }

private:
    // A key behind an Esc spares the wait for the rest of a cursor key.
    void Type(const std::string& keys) {
        // The cast holds because the constructor attached a MemoryPort and nothing here replaces
        // it.
        auto& port = static_cast<MemoryPort&>(line_.port());
        port.TakeSent();
        port.Receive(keys + ".");
    }

    // The session needs these services, but the measured work needs no commands, so each one
    // declines.
    bool ExecuteCommand(Session&, std::string_view, int) override { return false; }
    bool ExecuteOnSelection(Session&, std::string_view, MarkList&, int) override { return false; }
    bool PollNodeMessages(Session&, int) override { return false; }

    // Members are built in this order. The session takes references to the databases and the line,
    // so both must stand before it.
    Databases databases_;
    LinePort line_;
    Session session_;
    int areas_ = 0;
    int subscribed_ = 0;
};

void Measure() {
    Board board{.port = 1, .dataDir = "C:\\BOX\\"};
    // The installer's result is false when it succeeded, hence the negation.
    Check(!Install_MakeBoard({".", 1, "SECRET", {}}));
    // The environment must name the data directory before the startup below.
    platform::SetEnv("MB_DATA", board.dataDir);
    Log_SetHooks({Log_Discard, Log_Discard});
    Check(Lang_OpenSystem() && Init_Startup(board, StartupMode::Tool));

    Bench bench(board);
    const double fewEntries = bench.FirstPage(500);
    bench::Report("first list page, 50,000 entries", bench.FirstPage(50000), "500 entries", fewEntries, kMostForPage);
    // The small figure is taken in a statement of its own, because arguments have no fixed order
    // of evaluation. News must see 500 areas before 2,000: subscriptions are never taken back.
    const double fewAreas = bench.News(500);
    bench::Report("news over 2,000 areas", bench.News(2000), "500 areas", fewAreas, kMostForFourTimes);
    const double fewMarks = bench.Export(15000);
    bench::Report("export of 60,000 marks", bench.Export(60000), "15,000 marks", fewMarks, kMostForFourTimes);
}

}  // namespace
}  // namespace vlm

int main() { vlm::Measure(); }
