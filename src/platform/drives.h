// The one place where DOS paths become host paths.
//
// VLM_DRIVE_C, VLM_DRIVE_D ... name the host directory of each drive; C: defaults to the working
// directory. Look-up ignores case, "/" counts as a separator, and ".." stops at the drive's root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace vlm::platform {

// Overrides the environment, for this process and its children. An empty directory unmaps the drive.
void MapDrive(char letter, const std::string& hostDirectory);
std::optional<std::string> DriveRoot(char letter);

// "C:\A\B" for any spelling of that path. Only a root ends in "\".
std::string FullPath(std::string_view path);

// Components that exist come in the host's spelling, the others as they were given.
Result<std::string> HostPath(std::string_view path);

// The DOS path of a host path that lies on one of the drives.
std::optional<std::string> DosPath(const std::string& hostPath);

// Where a drive would have to lie for a DOS path to name an existing directory: the host directory, the given one or
// one above it, and what the given one would then be called. For a sysop whose mapping does not fit his records.
struct DriveFit {
    std::string root;       // a host directory
    std::string directory;  // the DOS path of the given directory, ending in "\"
};
std::optional<DriveFit> FitDrive(const std::string& hostDirectory, std::string_view dosPath);

// At first the host's working directory if that lies on a drive, else "C:\".
std::string CurrentDirectory();
DosError ChangeDirectory(std::string_view path);

}  // namespace vlm::platform
