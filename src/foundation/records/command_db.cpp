/*
 * Finds board commands by typed word, by abbreviation or by number. Word keys are stored in
 * capitals, so searches convert their text first. Look-ups by number switch the key for a moment
 * and then put the order by word back.
 */
#include "foundation/records/command_db.h"

#include "foundation/records/board.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kNumberKeyLength = 9;

std::optional<CommandRec> ReadNumber(CommandDb& db, std::string_view digits) {
    const auto command = db.ReadKey(CommandDb::kByNumber, digits);
    // Needed after a miss as well, since ReadKey has changed the key either way.
    db.KeyNum_Set(CommandDb::kByWord);
    return command;
}

}  // namespace

CommandDb::CommandDb(const Board& board) : BoardDb(board, board.portData.configDir.str() + "COMMAND") {
    KeyDesc_Set(kByWord, sizeof(CommandRec::word));
    KeyDesc_Set(kByNumber, kNumberKeyLength, IsamDuplicates::Allowed);
}

std::string CommandDb::KeyText(const CommandRec& command, int keyNumber) const {
    return keyNumber == kByWord ? Str_Upper(command.word) : Str_LongToText(command.number);
}

std::optional<CommandRec> CmdDb_FindName(CommandDb& db, std::string_view word) {
    // An empty word would count as the beginning of every command.
    if (word.empty()) return std::nullopt;
    for (auto command = CmdDb_Search(db, word); command && Str_StartsWithNoCase(command->word, word);
         command = db.Rec_Next()) {
        // A command that needs more letters is passed over, not the end of the search: "RE" skips
        // READ with minLength 3 and can still reach REPLY with minLength 2.
        if (command->minLength <= std::ssize(word)) return command;
    }
    return Str_IsDigit(word.front()) ? ReadNumber(db, word) : std::nullopt;
}

std::optional<CommandRec> CmdDb_FindNr(CommandDb& db, std::int32_t number) {
    return ReadNumber(db, Str_LongToText(number));
}

std::optional<CommandRec> CmdDb_Search(CommandDb& db, std::string_view word) {
    return db.SearchKey(CommandDb::kByWord, Str_Upper(word));
}

}  // namespace vlm
