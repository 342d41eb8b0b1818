// The packer's jobs. Each logs its failures, and leaves whatever it could not pack where a later run or the sysop
// finds it.
#pragma once

#include <string_view>

namespace vlm {

struct PackerState;

enum class SpoolTarget : bool {
    Buffers,
    Waiting,  // each system's UNPACK directory
};

// Merges the spooler's logs, then empties the spool directory.
void Packer_PackSpool(const PackerState& state, SpoolTarget target);
// Packs the files that wait in the UNPACK directories.
void Packer_PackUnpackDirs(const PackerState& state);
// Makes the packed copies of Zerberus systems ahead of their netcalls.
void Packer_DovOzu(const PackerState& state);
// Packs a gateway's outbound files into a bundle for the system.
void Packer_PackFido(const PackerState& state, std::string_view systemName);

}  // namespace vlm
