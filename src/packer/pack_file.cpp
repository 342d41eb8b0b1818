/*
 * Chooses a buffer or bundle for spool files and moves them into it. Packer_NewBufferName and
 * Packer_NewBundleName count up through numbered names until one fits, and Packer_PackFiles then
 * fills the one chosen. Plain buffers are appended to file by file, while archives are built as a
 * draft that replaces the old one only when complete. Choosing and filling belong under one hold
 * of the system's semaphore, or the choice may be outdated.
 */
#include "packer/pack_file.h"

#include <algorithm>

#include "areas/archiver.h"
#include "areas/netcall_buffers.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/lang/lang.h"
#include "foundation/records/system_cost.h"
#include "foundation/records/system_db.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kTextAppending = TextId{32503};
constexpr int kBundleDigits = 8;

BufferClass Packer_BufferClass(const SystemRec& system, std::string_view extension) {
    if (extension == "EIL") return BufferClass::Express;
    if (extension == "DIR") return BufferClass::Direct;
    // A system with a single buffer gets private mail into the normal one. Express and direct mail
    // keep their own classes even there.
    return extension == "PRV" && !Buffer_IsSingle(system) ? BufferClass::Private : BufferClass::Normal;
}

TextId BookingKind(std::string_view extension) {
    if (extension == "PRV") return system_booking::kPrivateSent;
    if (extension == "EIL") return system_booking::kExpressSent;
    return extension == "DIR" ? system_booking::kDirectSent : system_booking::kNormalSent;
}

bool HasRoom(const PackerState& state, const std::string& buffer) {
    // The size is checked before adding, so a buffer may exceed the limit by its last file. A
    // missing buffer has room under any limit, which lets the search for a number end.
    return !Dos_FileExists(buffer) || Dos_FilesSize(buffer) < state.maxBufferSize;
}

// Archivers store names as they are, and replace a member by a new file of its name.
bool MayHoldAnyOf(const std::string& archive, std::span<const std::string> files) {
    if (files.empty() || !Dos_FileExists(archive)) return false;
    const auto bytes = Dos_ReadWholeFile(archive);
    // An archive that cannot be read counts as holding the name. A wrong yes only costs a bundle
    // number, a wrong no could cost a file.
    if (!bytes) return true;
    const std::string capitals = Str_Upper(*bytes);
    return std::ranges::any_of(files,
                               [&](const std::string& file) { return Str_Contains(capitals, Dos_ExtractName(file)); });
}

// The archiver works on a copy, so that neither its failure nor its death can harm the mail that is there already.
bool AddToArchive(const Board& board, const SystemRec& system, std::span<const std::string> files,
                  const std::string& archive) {
    const std::string draft = Buffer_PackedName(board, system, Sys_Dir(board, system) + "DRAFT");
    const auto add = [&](const std::string& file) {
        return Packer_Run(
            board, nullptr,
            {.packer = system.packer, .source = file, .destination = draft, .table = PackerTable::Global});
    };
    // Each step runs only if the one before succeeded. A leftover draft must go first, or its
    // members would get into a new archive.
    if (Dos_Del(draft) && (!Dos_FileExists(archive) || Dos_CopyFile(archive, draft)) &&
        std::ranges::all_of(files, add) && Dos_ReplaceFile(draft, archive)) {
        return true;
    }
    Dos_Del(draft);
    return false;
}

}  // namespace

std::string Packer_NewBundleName(const PackerState& state, const SystemRec& system,
                                 std::span<const std::string> files) {
    for (int number = 0;; ++number) {
        std::string bundle = Sys_Dir(state.board, system) + Str_LongToZeroText(number, kBundleDigits) + ".MO1";
        // The numbers start at 00000000.MO1. Without files only the room decides.
        if (HasRoom(state, bundle) && !MayHoldAnyOf(bundle, files)) return bundle;
    }
}

std::optional<std::string> Packer_NewBufferName(const PackerState& state, const SystemRec& system,
                                                std::string_view extension) {
    if (system.format == NetcallFormat::FidoFts) return Packer_NewBundleName(state, system);
    const bool single = Buffer_IsSingle(system);
    // A single buffer gets one pass. If that pass is skipped below, the loop ends and there is no
    // buffer to offer.
    for (int number = 0; number == 0 || !single; ++number) {
        const std::string plain = Buffer_Name(state.board, system, Packer_BufferClass(system, extension), number);
        const std::string packed = Buffer_PackedName(state.board, system, plain);
        // Such an archive is no copy, but would be taken for a stale one of a new plain buffer.
        if (Buffer_IsPlain(system) && !Dos_FileExists(plain) && Dos_FileExists(packed)) continue;
        const std::string& buffer = Buffer_IsPlain(system) ? plain : packed;
        // A single buffer is taken even when full, as there is no next number to turn to.
        if (single || HasRoom(state, buffer)) return buffer;
    }
    return std::nullopt;
}

bool Packer_PackFiles(const PackerState& state, const SystemRec& system, std::span<const std::string> files,
                      const std::string& buffer) {
    const bool plain = Buffer_IsPlain(system);
    if (plain) {
        Log_ShowLine(Lang_SysText(kTextAppending));
    } else if (!AddToArchive(state.board, system, files, buffer)) {
        return false;
    }
    std::int64_t bytes = 0;
    std::size_t moved = 0;
    for (const std::string& file : files) {
        // Measured first, because the file is gone once it has been moved.
        const std::int32_t size = Dos_FilesSize(file);
        // Files before the failing one are in the buffer and get booked; it and those after it
        // stay, and the result is false.
        if (plain && !Buffer_Append(state.board, system, file, buffer)) break;
        // The finished archive is already in place here, so deleting the source loses nothing.
        if (!plain) Dos_DelFile(file);
        bytes += size;
        ++moved;
    }
    if (moved > 0) {
        // Several files together are booked as normal mail, whatever their extensions.
        const TextId kind = BookingKind(files.size() == 1 ? Dos_ExtractExt(Dos_ExtractName(files.front())) : "");
        // Counts in kilobytes plus one: 500 bytes give 1, 2048 give 3.
        SysCost_Book(state.systems, system.shortName, {.kind = kind, .count = Saturate32(bytes / 1024 + 1)});
    }
    return moved == files.size();
}

}  // namespace vlm
