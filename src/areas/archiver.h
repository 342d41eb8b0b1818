// The sysop's archivers: the table ARCER, and running one of its commands. Archivers count from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/table_recs.h"

namespace vlm {

class ExecLine;
struct Board;

enum class PackerTable : bool {
    OfPort,  // the port's own table, if it has one
    Global,
};

enum class PackerOp : std::uint8_t { Pack, PackAndDelete, Unpack, UnpackWithPath, List };

// The sub-number of the table's file.
[[nodiscard]] int Packer_TableNumber(const Board& board, PackerTable table = PackerTable::OfPort);
// 0 counts as 1, here and in Packer_GetExtension and Packer_Run.
[[nodiscard]] std::optional<PackerRec> Packer_Read(const Board& board, std::int32_t number,
                                                   PackerTable table = PackerTable::OfPort);
[[nodiscard]] std::string Packer_GetExtension(const Board& board, std::int32_t number,
                                              PackerTable table = PackerTable::OfPort);
// 0 when there is none.
[[nodiscard]] std::int32_t Packer_FindByExtension(const Board& board, std::string_view extension,
                                                  PackerTable table = PackerTable::OfPort);
[[nodiscard]] bool Packer_ForCallers(const Board& board, std::int32_t number, PackerTable table = PackerTable::OfPort);

// Each text reaches the archiver as one argument.
struct PackerJob {
    std::int32_t packer = 0;
    PackerOp operation = PackerOp::Pack;
    std::string source;       // packing: the files; otherwise the archive
    std::string destination;  // packing: the archive; unpacking: the directory, or empty for the working one
    std::string member;       // unpacks only this one: a further argument behind the source
    std::string workingDirectory;
    PackerTable table = PackerTable::OfPort;
};

// True when the archiver ran and ended with exit code 0. `line` is null in programs without one.
[[nodiscard]] bool Packer_Run(const Board& board, ExecLine* line, const PackerJob& job);

}  // namespace vlm
