#include "setup/helpers.h"

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxNamePart = 64;
constexpr int kExtensionLength = 3;

}  // namespace

std::int32_t Str_LeadNumber(std::string_view text) { return Str_TextToLong(Str_HeaderKey(text).value_or("")); }

std::string Str_NamePart(std::string_view path) {
    return std::string(path.substr(path.find_last_of(":\\") + 1, kMaxNamePart));
}

std::string Str_AddBackslash(std::string_view directory) {
    const bool complete = directory.empty() || directory.ends_with(':') || directory.ends_with('\\');
    return std::string(directory) + (complete ? "" : "\\");
}

std::string ProgramFile(std::string_view extension) {
    return Str_DropRight(platform::ProgramPath(), kExtensionLength).append(extension);
}

bool WriteProgramFile(std::string_view extension, std::string_view bytes) {
    const std::string path = ProgramFile(extension);
    return MakeDir(Dos_ExtractDir(path)) && Dos_WriteWholeFile(path, bytes);
}

}  // namespace vlm
