#include "areas/netcall_buffers.h"

#include <array>

#include "areas/archiver.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/noted_append.h"
#include "foundation/io/shared_file.h"
#include "foundation/records/system_db.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr int kNumberDigits = 6;
constexpr std::string_view kMemberName = "PUFFER";
constexpr std::string_view kAppendNote = "APPEND.TMP";
// Holds the name of the buffer that is called PUFFER for the time being.
constexpr std::string_view kMemberNote = "PUFFER.TMP";

using BufferName = PString<12>;

bool DropPackedCopy(const Board& board, const SystemRec& system, const std::string& plain) {
    if (system.format == NetcallFormat::FidoFts) return true;
    const std::string packed = Buffer_PackedName(board, system, plain);
    return packed == plain || !Dos_FileExists(packed) || Dos_DelFile(packed);
}

// A PUFFER without a note is taken for the first buffer of news.
bool RestoreMember(const Board& board, const SystemRec& system, const std::string& member) {
    const std::string directory = Sys_Dir(board, system);
    std::string plain = Buffer_Name(board, system, BufferClass::Normal);
    if (const std::string note = directory + std::string(kMemberNote); Dos_FileExists(note)) {
        BufferName name;
        if (!Share_ReadFileBlock(note, BytesOf(name), 0)) return false;
        plain = directory + name.str();
    }
    return Dos_FileExists(plain) ? Buffer_Append(board, system, member, plain)
                                 : DropPackedCopy(board, system, plain) && Rename(member, plain);
}

}  // namespace

std::string Buffer_Prefix(BufferClass mail) {
    constexpr std::array kPrefixes{"NP", "PP", "DP", "EP"};
    return kPrefixes.at(static_cast<std::size_t>(mail));
}

std::string Buffer_Semaphore(const SystemRec& system) { return "P-" + system.shortName.str(); }

bool Buffer_IsSingle(const SystemRec& system) {
    return system.format == NetcallFormat::Netcall || system.format == NetcallFormat::Janus;
}

bool Buffer_IsPlain(const SystemRec& system) { return !system.preArc || system.format == NetcallFormat::Netcall; }

std::string Buffer_PackedName(const Board& board, const SystemRec& system, std::string_view plain) {
    const std::string extension = Packer_GetExtension(board, system.packer, PackerTable::Global);
    return std::string(plain) + (extension.empty() ? "" : "." + extension);
}

std::string Buffer_Name(const Board& board, const SystemRec& system, BufferClass mail, int number) {
    return Sys_Dir(board, system) + Buffer_Prefix(mail) + Str_LongToZeroText(number, kNumberDigits);
}

bool Buffer_Recover(const Board& board, const SystemRec& system) {
    const std::string directory = Sys_Dir(board, system);
    const std::string member = directory + std::string(kMemberName);
    const std::string memberNote = directory + std::string(kMemberNote);
    return Append_Recover(directory + std::string(kAppendNote)) &&
           (!Dos_FileExists(member) || RestoreMember(board, system, member)) &&
           (!Dos_FileExists(memberNote) || Dos_DelFile(memberNote));
}

bool Buffer_Append(const Board& board, const SystemRec& system, const std::string& file, const std::string& buffer) {
    return DropPackedCopy(board, system, buffer) &&
           Append_Move(file, buffer, Sys_Dir(board, system).append(kAppendNote));
}

bool Buffer_NeedsPacking(const Board& board, const SystemRec& system, const std::string& plain) {
    return Dos_FileNewer(plain, Buffer_PackedName(board, system, plain));
}

bool Buffer_PackCopy(const Board& board, ExecLine* line, const SystemRec& system, const std::string& plain,
                     PackerTable table) {
    const std::string noteName = Sys_Dir(board, system) + std::string(kMemberNote);
    const std::string member = Sys_Dir(board, system) + std::string(kMemberName);
    const std::string packed = Buffer_PackedName(board, system, plain);
    const BufferName name = Dos_ExtractName(plain);
    // A PUFFER that is still there belongs to another buffer, and so does its note.
    if (Dos_FileExists(member) || !DropPackedCopy(board, system, plain) ||
        !Share_WriteFileBlock(noteName, BytesOf(name), 0) || !Rename(plain, member)) {
        return false;
    }
    const PackerJob job{.packer = system.packer, .source = member, .destination = packed, .table = table};
    const bool whole = Packer_Run(board, line, job) && Dos_FileExists(packed);
    if (!whole && !DropPackedCopy(board, system, plain)) return false;
    return Rename(member, plain) && Dos_DelFile(noteName) && whole;
}

}  // namespace vlm
