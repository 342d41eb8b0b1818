// Adding and finding user-sized records in a shared database, against SQLite.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "foundation/isam/engine.h"
#include "foundation/isam/isam_table.h"
#include "foundation/isam/page_cache.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/user_rec.h"
#include "measure.h"
#include "platform/drives.h"

namespace vlm::bench {
namespace {

constexpr std::size_t kUsers = 100'000;
// 32 MiB, that is 33,554,432 bytes. SQLite gets the same figure for the warm comparison.
constexpr std::int32_t kWarmBudget = 32 << 20;
// SQLite gets as many bytes of cache as our page buffers take.
constexpr std::int32_t kSixBuffersBytes = kIsamMinPageBuffers * sizeof(isam::PageBuffer);
constexpr int kRuns = 3;

struct User {
    IsamRecHead head;
    PString<40> name;
    PString<35> realName;
    // Fills the record up to the size of a UserRec. The 82 bytes are those of the head and the two
    // names; if either side changes, the assertion below stops the build.
    std::array<char, sizeof(UserRec) - 82> rest{};
};
static_assert(sizeof(User) == sizeof(UserRec));

class Users final : public IsamTable<User> {
public:
    explicit Users(const Board& board) : IsamTable(board, "C:\\USER") {
        // Each key is one byte longer than the text its field can hold: 41 for 40 characters, 36
        // for 35.
        KeyDesc_Set(1, 41);
        KeyDesc_Set(2, 36);
    }
    std::string KeyText(const User& user, int keyNumber) const override {
        // Any key number but 1 yields the real name, so a third key would need a case of its own.
        return keyNumber == 1 ? user.name.str() : user.realName.str();
    }
};

struct Times {
    double add;
    double find;
};

using Names = std::span<const std::string>;

void Require(bool succeeded) {
    if (!succeeded) std::abort();
}

// The real name is the name backwards: "CALLER 12" gives "21 RELLAC". Different names thus give
// different real names, which SQLite's second UNIQUE column requires.
User UserNamed(const std::string& name) { return {.name = name, .realName = std::string(name.rbegin(), name.rend())}; }

// Finds the users in another order than it added them.
template <typename Add, typename Find>
Times Time(Names names, Add add, Find find) {
    // The names are a read-only view, so the shuffle needs a copy. The fixed seed gives each run
    // over the same names the same order, and copying stays outside the measured time.
    std::vector<std::string> shuffled(names.begin(), names.end());
    std::ranges::shuffle(shuffled, std::mt19937(2));
    // Braces evaluate from left to right, so all users are added before the first is looked up.
    // The first failure ends the loop and aborts.
    return {Seconds([&] { Require(std::ranges::all_of(names, add)); }),
            Seconds([&] { Require(std::ranges::all_of(shuffled, find)); })};
}

// Starts the engine, makes the table and shuts both down again in each call, so that no run
// profits from the cache of the one before. Only the adding and finding is timed.
Times Ours(Names names, bool sixBuffers) {
    const Board board{.port = 1};
    Require(IsamLayer_Start(IsamLockMode::Dos, kWarmBudget, sixBuffers));
    Users users(board);
    Require(users.MakeDatabase() && users.OpenFile());
    const Times times = Time(
        names, [&](const std::string& name) { return users.Rec_WriteNew(UserNamed(name)); },
        [&](const std::string& name) { return users.ReadByKey(name).has_value(); });
    users.CloseFile();
    IsamEXIT();
    return times;
}

// The cache size is rounded up to whole KiB: 33,554,432 bytes become 32768.
Times Sqlite(Names names, std::int32_t cacheBytes) {
    // A table left from the last run would make CREATE TABLE fail.
    std::remove("peer.db");
    sqlite3* db = nullptr;
    // A negative size counts KiB.
    const std::string setUp = "PRAGMA cache_size=-" + std::to_string((cacheBytes + 1023) / 1024) +
                              "; PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                              "CREATE TABLE users(name TEXT UNIQUE, realName TEXT UNIQUE, record BLOB)";
    Require(sqlite3_open("peer.db", &db) == SQLITE_OK &&
            sqlite3_exec(db, setUp.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* select = nullptr;
    // Both statements are prepared once, so that parsing SQL does not count in the times.
    sqlite3_prepare_v2(db, "INSERT INTO users VALUES(?, ?, ?)", -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "SELECT record FROM users WHERE name = ?", -1, &select, nullptr);
    // SQLITE_STATIC makes no copy of the text, so the bytes must stay in place until the statement
    // has been stepped.
    const auto bind = [](sqlite3_stmt* statement, int column, std::string_view text) {
        sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    };

    const Times times = Time(
        names,
        [&](const std::string& name) {
            // A named variable, because the three bound values point into it while the insert
            // runs.
            const User user = UserNamed(name);
            bind(insert, 1, user.name);
            bind(insert, 2, user.realName);
            sqlite3_bind_blob(insert, 3, &user, sizeof user, SQLITE_STATIC);
            // A statement must be reset before it can be bound and stepped again.
            return sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
        },
        [&](const std::string& name) {
            bind(select, 1, name);
            if (sqlite3_step(select) != SQLITE_ROW) return false;
            User user;
            // The blob belongs to SQLite and is valid only until the reset, so it is copied out
            // first.
            std::copy_n(static_cast<const char*>(sqlite3_column_blob(select, 0)), sizeof user, BytesOf(user).data());
            return sqlite3_reset(select) == SQLITE_OK && user.name == name;
        });
    // sqlite3_close refuses to close a connection that still has statements.
    sqlite3_finalize(insert);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return times;
}

// The mean of four runs, which take as long as one over all names: a short run alone would more easily
// find a quiet moment of the machine.
Times OursOnAQuarter(Names names) {
    // The quarters start at names 0, 25,000, 50,000 and 75,000. Each adds a fourth of its time, so
    // the sum is the mean. The span must hold all kUsers names.
    Times mean{};
    for (std::size_t quarter = 0; quarter < 4; ++quarter) {
        const Times times = Ours(names.subspan(quarter * kUsers / 4, kUsers / 4), false);
        mean = {mean.add + times.add / 4, mean.find + times.find / 4};
    }
    return mean;
}

// Takes the minimum of adding and of finding separately, so the two figures may come from
// different runs.
template <typename Run>
Times Best(Run run) {
    Times best = run();
    for (int repeat = 1; repeat < kRuns; ++repeat) {
        const Times times = run();
        best = {std::min(best.add, times.add), std::min(best.find, times.find)};
    }
    return best;
}

void Compare(const std::string& what, Times ours, const std::string& peerName, Times peer, double mostRatio) {
    Report("isam add, " + what, ours.add, peerName, peer.add, mostRatio);
    Report("isam find, " + what, ours.find, peerName, peer.find, mostRatio);
}

void Run() {
    platform::MapDrive('C', ".");
    Log_SetHooks({.status = Log_Discard, .echo = Log_Discard});
    std::vector<std::string> names;
    for (std::size_t number = 0; number < kUsers; ++number) names.push_back("CALLER " + std::to_string(number));
    // Adding in sorted order would be a special case for an index. The fixed seed gives both sides
    // the same order.
    std::ranges::shuffle(names, std::mt19937(1));

    // Measured once and used in two rows, against SQLite and against a quarter of the users.
    const Times warm = Best([&] { return Ours(names, false); });
    Compare("warm cache", warm, "SQLite", Best([&] { return Sqlite(names, kWarmBudget); }), 1.5);
    Compare("six buffers", Best([&] { return Ours(names, true); }), "SQLite",
            Best([&] { return Sqlite(names, kSixBuffersBytes); }), 3.0);
    Compare("100,000 users", warm, "25,000 users", Best([&] { return OursOnAQuarter(names); }), 5.0);
}

}  // namespace
}  // namespace vlm::bench

int main() { vlm::bench::Run(); }
