/*
 * Decides by its name whether a file is mail in a system's netcall format, and keeps copies of
 * mail that has gone through. Netcall_KeepCopy leaves that decision to Netcall_IsNetcallFile,
 * which compares names in capitals. Transferred::Has answers from a protocol's log which files of
 * one direction went through.
 */
#include "mailer/netcall_files.h"

#include <algorithm>

#include "areas/netcall_buffers.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/system_rec.h"
#include "foundation/util/dates.h"
#include "foundation/util/strings.h"
#include "mailer/mailer.h"

namespace vlm {
namespace {

constexpr auto kTextKeepingCopy = TextId{35481};
constexpr auto kTextKeepingCopyFor = TextId{35484};

bool IsBundle(std::string_view name) {
    const std::string ending = Str_Right(name, 4);
    return ending.size() == 4 && ending.front() == '.' && Str_IsDigit(ending.back()) &&
           Str_Contains(".MO.TU.WE.TH.FR.SA.SU", ending.substr(0, 3));
}

// NP000012.ZIP passes. NP12.ZIP does not, because the six characters after the prefix then take in
// the dot.
bool IsPrefixedBuffer(std::string_view name) {
    return name.size() > 2 && Str_Contains("NPDE", name.substr(0, 1)) && name[1] == 'P' &&
           Str_AllDigits(name.substr(2, 6));
}

}  // namespace

bool Netcall_IsNetcallFile(const SystemRec& system, std::string_view name, WithLists lists) {
    name = name.substr(0, 12);
    const bool isSingle = Dos_ExtractBase(name) == "CALLER" || Dos_ExtractBase(name) == "CALLED";
    // A single buffer is stored under another name than it travels under, so without lists any
    // name passes.
    if (Buffer_IsSingle(system)) return lists == WithLists::No || isSingle;
    if (lists == WithLists::Yes && (Str_Contains(name, ".TRA") || Str_Contains(name, ".REQ"))) return true;
    if (Netcall_IsFido(system)) return IsBundle(name) || Str_Contains(name, ".PKT");
    return IsPrefixedBuffer(name) || isSingle;
}

void Netcall_KeepCopy(const Board& board, const SystemRec& system, const std::string& name, XferDirection direction) {
    const bool sent = direction == XferDirection::Sent;
    // One setting of zero or less turns the copies off in both directions.
    const bool wanted = (sent ? system.keepSentCopies : system.keepReceivedCopies) &&
                        std::ranges::all_of(system.copySettings, [](std::int32_t setting) { return setting > 0; });
    if (!wanted || !Netcall_IsNetcallFile(system, name, WithLists::Yes)) return;

    Mailer_Note(kTextKeepingCopy, name + Lang_SysText(kTextKeepingCopyFor) + system.netName.str());
    const PortDataRec& port = board.portData;
    const std::string file = (sent ? port.sendDir : port.receiveDir).str() + name;
    const auto copy =
        Dos_FreeNumberedName((sent ? port.sentCopyDir : port.receivedCopyDir).str() + system.shortName.str());
    // The transferred file itself gets the present time, before it is copied.
    Dos_SetFileTime(file, Date_Now());
    if (copy) static_cast<void>(Dos_Copy(file, *copy));  // a failure is logged
}

bool Transferred::Has(std::string_view name) const { return all || named.contains(Str_Upper(name)); }

}  // namespace vlm
