/*
 * Looks up archivers in their table, and builds and runs their command lines. Records are read
 * through Packer_Read, which leaves the choice between the port's table and the global one to
 * Packer_TableNumber, so a lookup and a run with the same table setting see the same record.
 * Packer_Run takes the template for the asked operation, fills its placeholders one after another
 * and hands the finished command to Swap_RunCommand.
 */
#include "areas/archiver.h"

#include <array>

#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/startup/runner.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

struct Operation {
    std::string_view word;
    PString<80> PackerRec::*command;
};

// In the order of PackerOp.
constexpr std::array kOperations = std::to_array<Operation>({
    {"PACK", &PackerRec::packCommand},
    {"PACKANDDEL", &PackerRec::packAndDeleteCommand},
    {"UNPACK", &PackerRec::unpackCommand},
    {"UNPACKWITHPATH", &PackerRec::unpackWithPathCommand},
    {"LIST", &PackerRec::listCommand},
});

// In lower case, so that no template holds it.
constexpr std::string_view kMemberPlaceholder = "%member";

std::int32_t PackerCount(const Board& board, PackerTable table) {
    return DbFile_RecCount(board, DbFileId::Packer, Packer_TableNumber(board, table));
}

}  // namespace

// Number 0 is the global table; it also serves a port without archivers of its own.
int Packer_TableNumber(const Board& board, PackerTable table) {
    return table == PackerTable::OfPort && board.portData.ownPackers ? board.port : 0;
}

std::optional<PackerRec> Packer_Read(const Board& board, std::int32_t number, PackerTable table) {
    return DbFile_Read<PackerRec>(board, number, Packer_TableNumber(board, table));
}

std::string Packer_GetExtension(const Board& board, std::int32_t number, PackerTable table) {
    const auto packer = Packer_Read(board, number, table);
    return packer ? packer->extension.str() : std::string();
}

std::int32_t Packer_FindByExtension(const Board& board, std::string_view extension, PackerTable table) {
    const std::int32_t count = PackerCount(board, table);
    for (std::int32_t number = 1; number <= count; ++number) {
        const auto packer = Packer_Read(board, number, table);
        // A record that cannot be read is passed over, and the lowest matching number wins.
        if (packer && Str_EqualNoCase(packer->extension, extension)) return number;
    }
    return 0;
}

bool Packer_ForCallers(const Board& board, std::int32_t number, PackerTable table) {
    // The range is checked first because Packer_Read takes 0 as archiver 1, which would then
    // answer for a number that names none.
    if (number < 1 || number > PackerCount(board, table)) return false;
    const auto packer = Packer_Read(board, number, table);
    return packer && packer->forCallers;
}

bool Packer_Run(const Board& board, ExecLine* line, const PackerJob& job) {
    const auto packer = Packer_Read(board, job.packer, job.table);
    if (!packer) return false;
    const Operation& operation = kOperations.at(static_cast<std::size_t>(job.operation));
    // Capitals let a template write its placeholders in either case: "%a" is filled as "%A". A
    // single command serves all operations and learns from that word which one is meant.
    const std::string pattern =
        Str_Upper(packer->useSingleCommand ? packer->singleCommand : (*packer).*operation.command);
    if (Str_Trim(pattern).empty()) return false;

    CommandLine command(pattern);
    command.Fill("%A", operation.word);
    if (!job.member.empty()) {
        // The template grows first and the name is filled in afterwards, so that a member with a
        // blank in it stays one argument: "%S" turns into "%S %member", then the name replaces the
        // second part.
        command.FillTemplate("%S", "%S " + std::string(kMemberPlaceholder)).Fill(kMemberPlaceholder, job.member);
    }
    command.Fill("%S", job.source).Fill("%D", job.destination);
    command.FillTemplate("%Z", packer->freeText).Fill("%X", packer->extension);
    command.PrefixDirectory(packer->useSingleCommand ? board.portData.batchDir : board.portData.programDir);
    return static_cast<bool>(Swap_RunCommand(board, line, command,
                                             {.suspend = packer->suspendPort,
                                              .release = packer->releaseInterrupt,
                                              .systemCommand = true,
                                              .directory = job.workingDirectory}));
}

}  // namespace vlm
