// Makes and opens the area objects. Every function gives null when it cannot; the databases are opened for the call
// when they are closed, and must outlive the object.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "areas/area_base.h"

namespace vlm {

struct Databases;

using AreaBasePtr = std::unique_ptr<AreaBase>;

// A closed object for the area's storage type. A menu has none.
[[nodiscard]] AreaBasePtr Base_Create(Databases& databases, const AreaRec& area);
inline void Base_Dispose(AreaBasePtr& base) { base.reset(); }

// A pass-through area opens only if it is a file area.
[[nodiscard]] AreaBasePtr Base_Open(Databases& databases, const AreaRec& area, OpenMode mode);
[[nodiscard]] AreaBasePtr Base_OpenUserPM(Databases& databases, const UserRec& user, OpenMode mode);
// Opens whatever a target names (areas/address.h), anyone's private mail too. "-1" needs the caller.
[[nodiscard]] AreaBasePtr Base_OpenByName(Databases& databases, std::string_view target, OpenMode mode,
                                          const UserRec* caller = nullptr);
// The same for a name that a caller may have chosen: another user's private mail is refused.
[[nodiscard]] AreaBasePtr Base_OpenForReader(Databases& databases, const UserRec& reader, std::string_view target,
                                             OpenMode mode);
// The pseudo-area "/PUFFER", which appends new messages to a ZConnect buffer.
[[nodiscard]] AreaBasePtr Base_OpenBuffer(const Board& board, std::string_view fileName);

// The record of a user's private mail. Its change time is now, unless the caller's session gives one.
[[nodiscard]] AreaRec Base_MakePMRecord(const Board& board, const UserRec& user,
                                        std::optional<std::int32_t> changed = std::nullopt);

// Whether a message to these targets must go into the local message buffer too.
[[nodiscard]] bool Base_ListNeedsBuffer(Databases& databases, const StrColl& targets);
// A target that has no base on this box, so that its copy in the local message buffer is all it gets: an address of
// another system that is no Fido address, or a ZConnect area that passes its messages through.
[[nodiscard]] bool Base_OnlyBuffered(Databases& databases, std::string_view target);

// 0 when the area cannot be opened.
[[nodiscard]] std::int32_t Base_EntryCount(Databases& databases, const AreaRec& area);
// The last entry that is not new to the user; -1 when there is no new one.
[[nodiscard]] std::int32_t Base_OldEntryCount(Databases& databases, const AreaRec& area, const UserRec& user);

// The target for an area id: the caller's name for -1, the net-mail area's for -2, else the number. Empty for
// other negative ids.
[[nodiscard]] std::string Base_IdText(const Board& board, const UserRec& caller, std::int32_t id);

// For an answer: gives a message's subject and adds its recipients to the list, or makes its discussion areas the
// whole list. Nothing, and the list as it was, unless the reader may read that message.
[[nodiscard]] std::optional<std::string> Base_ReadEntryText(Databases& databases, const UserRec& reader,
                                                            std::string_view areaName, std::int32_t entry,
                                                            StrColl& recipients);

}  // namespace vlm
