#include "areas/netcall_buffers.h"

#include <array>

#include "areas/archiver.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/shared_file.h"
#include "foundation/records/system_db.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr int kNumberDigits = 6;
constexpr std::string_view kMemberName = "PUFFER";
constexpr std::string_view kNoteName = "CHANGE.TMP";

// Lies in the system's directory while one of its buffers is being changed.
struct ChangeNote {
    PString<12> buffer;
    PString<255> appendedFile;  // empty: the buffer is being packed
    Le32 sizeBefore;
    Le32 sizeAfter;
};

bool WriteNote(const std::string& name, const ChangeNote& note) {
    return Dos_WriteWholeFile(name, {BytesOf(note).data(), sizeof note});
}

bool DropPackedCopy(const Board& board, const SystemRec& system, const std::string& plain) {
    if (system.format == NetcallFormat::FidoFts) return true;
    const std::string packed = Buffer_PackedName(board, system, plain);
    return packed == plain || !Dos_FileExists(packed) || Dos_DelFile(packed);
}

// An append stands only if it is whole and its file is gone.
bool UndoUnfinishedAppend(const std::string& buffer, const ChangeNote& note) {
    const std::int32_t size = Dos_FilesSize(buffer);
    if (size == note.sizeAfter && !Dos_FileExists(note.appendedFile)) return true;
    if (note.sizeBefore == 0) return Dos_Del(buffer);
    if (size <= note.sizeBefore) return true;
    SharedFile file = Dos_Reset(buffer);
    return file && Dos_Seek(file, note.sizeBefore) && Dos_Truncate(file);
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
    const std::string noteName = directory + std::string(kNoteName);
    const std::string member = directory + std::string(kMemberName);
    std::string plain = Buffer_Name(board, system, BufferClass::Normal);

    const bool noted = Dos_FileExists(noteName);
    if (noted) {
        ChangeNote note;
        if (!Share_ReadFileBlock(noteName, BytesOf(note), 0)) return false;
        plain = directory + note.buffer.str();
        if (!note.appendedFile.empty() && !UndoUnfinishedAppend(plain, note)) return false;
    }
    if (Dos_FileExists(member)) {
        const bool restored = Dos_FileExists(plain) ? Buffer_Append(board, system, member, plain)
                                                    : DropPackedCopy(board, system, plain) && Rename(member, plain);
        if (!restored) return false;
    }
    return !noted || Dos_Del(noteName);
}

bool Buffer_Append(const Board& board, const SystemRec& system, const std::string& file, const std::string& buffer) {
    const std::string noteName = Sys_Dir(board, system) + std::string(kNoteName);
    const std::int32_t size = Dos_FilesSize(buffer);
    const ChangeNote note{.buffer = Dos_ExtractName(buffer),
                          .appendedFile = file,
                          .sizeBefore = size,
                          .sizeAfter = Saturate32(std::int64_t{size} + Dos_FilesSize(file))};
    if (!DropPackedCopy(board, system, buffer) || !WriteNote(noteName, note)) return false;
    const bool moved = Dos_AppendFile(file, buffer) && Dos_DelFile(file);
    if (moved || UndoUnfinishedAppend(buffer, note)) Dos_DelFile(noteName);
    return moved;
}

bool Buffer_NeedsPacking(const Board& board, const SystemRec& system, const std::string& plain) {
    return Dos_FileNewer(plain, Buffer_PackedName(board, system, plain));
}

bool Buffer_PackCopy(const Board& board, ExecLine* line, const SystemRec& system, const std::string& plain,
                     PackerTable table) {
    const std::string noteName = Sys_Dir(board, system) + std::string(kNoteName);
    const std::string member = Sys_Dir(board, system) + std::string(kMemberName);
    const std::string packed = Buffer_PackedName(board, system, plain);
    // A PUFFER that is still there belongs to another buffer, and so does its note.
    if (Dos_FileExists(member) || !DropPackedCopy(board, system, plain) ||
        !WriteNote(noteName, {.buffer = Dos_ExtractName(plain)}) || !Rename(plain, member)) {
        return false;
    }
    const PackerJob job{.packer = system.packer, .source = member, .destination = packed, .table = table};
    const bool whole = Packer_Run(board, line, job) && Dos_FileExists(packed);
    if (!whole && !DropPackedCopy(board, system, plain)) return false;
    return Rename(member, plain) && Dos_DelFile(noteName) && whole;
}

}  // namespace vlm
