// The board's two bit matrices. An open one is an object of its user; destroying it closes it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/isam/xy_db.h"

namespace vlm {

struct Board;

// Which user (X) has subscribed to which area (Y).
class UserNewsDb : public XyDb {
public:
    static constexpr std::string_view kBaseName = "USERNEWS";

    UserNewsDb();

    // Chooses the row that IfOn and SetOn work on.
    void SetUser(int user) { user_ = user; }
    int user() const { return user_; }

    [[nodiscard]] bool IfOn(int area);
    bool SetOn(int area, bool on);  // true only if the bit was changed

    // The new number; 0 on failure, and for a user whose name is taken.
    [[nodiscard]] int NewUser(std::string_view name);
    bool ChangeUser(int user, std::string_view name);
    bool DeleteUser(int user);

    [[nodiscard]] int NewArea(std::string_view name);
    bool ChangeArea(int area, std::string_view name);
    bool DeleteArea(int area);

private:
    int user_ = 0;
};

// Which area (X) is forwarded to which net system (Y).
class ForwardDb : public XyDb {
public:
    static constexpr std::string_view kBaseName = "FORWARD";

    ForwardDb();

    [[nodiscard]] bool IfOn(int area, std::string_view system);
    bool SetOn(int area, std::string_view system, bool on);  // true only if the bit was changed

    // The new number; 0 on failure, and for a system whose name is taken.
    [[nodiscard]] int NewArea(std::string_view name);
    bool ChangeArea(int area, std::string_view name);
    bool DeleteArea(int area);

    [[nodiscard]] int NewSystem(std::string_view name, bool flag);
    bool ChangeSystem(std::string_view oldName, std::string_view newName, bool flag);
    bool DeleteSystem(std::string_view name);

    // 0 if there is no such system.
    [[nodiscard]] int FindSystem(std::string_view name);

    // Empty if the column cannot be read; that of a deleted system starts with "\".
    std::string GetSystemName(int system);
    int SystemCount() const { return count(Dimension::Y); }
};

// Null, with a log line, if the matrix cannot be opened.
[[nodiscard]] std::unique_ptr<UserNewsDb> UserNews_Open(const Board& board);
[[nodiscard]] std::unique_ptr<ForwardDb> Forward_Open(const Board& board);

}  // namespace vlm
