/*
 * Closes the program's databases together and offers look-ups that work whether or not their
 * database is open. Each look-up holds a DbUse, so a database that was already open stays open,
 * and a failed opening gives the same empty result as a miss.
 */
#include "foundation/records/databases.h"

#include "foundation/records/board.h"

namespace vlm {

// Runs in the reverse order of declaration, as destruction would; closing an unopened slot does
// nothing.
void Databases::CloseAll() {
    xferTotals.Close();
    events.Close();
    commands.Close();
    areas.Close();
    systems.Close();
    users.Close();
}

std::optional<AreaRec> Area_ReadAny(Databases& databases, std::string_view nameOrNumber) {
    const DbUse areas(databases.areas);
    return areas ? Area_Read(*areas, nameOrNumber) : std::nullopt;
}

std::optional<AreaRec> Area_ReadNetmail(Databases& databases) {
    const DbUse areas(databases.areas);
    auto area = areas ? Area_ReadName(*areas, databases.board.globData.netmailArea) : std::nullopt;
    // Changes only the copy that is returned.
    if (area) area->number = std::to_string(kNetmailArea);
    return area;
}

std::optional<CommandRec> CmdDb_FindName(Databases& databases, std::string_view word) {
    const DbUse commands(databases.commands);
    return commands ? CmdDb_FindName(*commands, word) : std::nullopt;
}

std::optional<CommandRec> CmdDb_FindNr(Databases& databases, std::int32_t number) {
    const DbUse commands(databases.commands);
    return commands ? CmdDb_FindNr(*commands, number) : std::nullopt;
}

}  // namespace vlm
