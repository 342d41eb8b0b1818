// Copying an entry from any base into any other. The target has a started entry.
#pragma once

#include <span>
#include <string_view>

#include "areas/area_base.h"

namespace vlm {

inline constexpr std::string_view kMailerName = "DPMI/Velmora BBS V2.0";
// The extension line that names a recipient whom this copy does not reach.
inline constexpr std::string_view kOtherRecipientLine = "VLM-KOP";

// The part of AreaBase::CopyFrom that all types share.
[[nodiscard]] bool Entry_CopyCommon(AreaBase& target, const CopyRequest& request);

// Organisation, phone, postal address and reply address, as far as the user shows them.
void Entry_SetUserHeaders(const UserRec& user, AreaBase& target);

// Copies the source's header lines whose names (in capitals) are not excluded.
void Entry_CopyHeaderLines(AreaBase& source, AreaBase& target, std::span<const std::string_view> excluded);

// The source's text must be open.
[[nodiscard]] bool Entry_CopyPart(AreaBase& source, AreaBase& target, TextPart part);

// A text file; lines that end as on the host get their CR. False when it does not exist or cannot be read.
bool Entry_AppendFile(std::string_view fileName, AreaBase& target, TextPart part);

}  // namespace vlm
