// The SYSTEME database of net systems. Look-ups take names in any case and log nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/board_db.h"
#include "foundation/records/system_rec.h"

namespace vlm {

struct Board;

class SystemDb final : public BoardDb<SystemRec> {
public:
    static constexpr int kByShortName = 1;
    static constexpr int kByNetName = 2;

    explicit SystemDb(const Board& board);

    std::string KeyText(const SystemRec& system, int keyNumber) const override;
    // Moves the system's directory, and makes, renames or deletes its column of the forwarding matrix.
    bool OnChange(SystemRec& changed, const SystemRec& old, bool apply) override;
};

[[nodiscard]] bool Sys_Exists(SystemDb& db, std::string_view shortName);
[[nodiscard]] bool Sys_ExistsNetName(SystemDb& db, std::string_view netName);
[[nodiscard]] std::optional<SystemRec> Sys_Read(SystemDb& db, std::string_view shortName);
[[nodiscard]] std::optional<SystemRec> Sys_ReadNetName(SystemDb& db, std::string_view netName);
// By its short name, or else by its net name.
[[nodiscard]] std::optional<SystemRec> Sys_ReadAny(SystemDb& db, std::string_view name);
// In the order of their short names.
[[nodiscard]] std::vector<SystemRec> Sys_ReadAll(SystemDb& db);
// The first system whose name is not below the text.
[[nodiscard]] std::optional<SystemRec> Sys_Search(SystemDb& db, std::string_view shortName);
[[nodiscard]] std::optional<SystemRec> Sys_SearchNetName(SystemDb& db, std::string_view netName);

// Stores the system with a directory and, if it forwards, a column (a new one unless `column` is above 0);
// or nothing.
[[nodiscard]] bool Sys_Add(SystemDb& db, SystemRec& system, int column = 0);
// Also removes its column and its directory with all that is in it.
[[nodiscard]] bool Sys_Delete(SystemDb& db, const SystemRec& system);

[[nodiscard]] std::string Sys_Dir(const Board& board, const SystemRec& system);

enum class NameDots : bool { Refused, Allowed };
[[nodiscard]] bool Sys_CheckName(std::string_view name, NameDots dots = NameDots::Refused);

}  // namespace vlm
