// The COMMAND database of the words that callers type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/board_db.h"
#include "foundation/records/command_rec.h"

namespace vlm {

struct Board;

class CommandDb final : public BoardDb<CommandRec> {
public:
    static constexpr int kByWord = 1;
    static constexpr int kByNumber = 2;  // not unique: write and delete by word

    explicit CommandDb(const Board& board);

    std::string KeyText(const CommandRec& command, int keyNumber) const override;

protected:
    bool KeySkipped(int keyNumber) const override { return keyNumber == kByNumber; }
};

// These leave the order by word selected.

// The first command that the word abbreviates far enough, or else the one with that number.
[[nodiscard]] std::optional<CommandRec> CmdDb_FindName(CommandDb& db, std::string_view word);
[[nodiscard]] std::optional<CommandRec> CmdDb_FindNr(CommandDb& db, std::int32_t number);
// The first command whose word is not below the text.
[[nodiscard]] std::optional<CommandRec> CmdDb_Search(CommandDb& db, std::string_view word);

}  // namespace vlm
