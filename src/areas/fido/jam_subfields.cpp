#include "areas/fido/jam_subfields.h"

#include <algorithm>
#include <array>

#include "areas/fido/msg_strings.h"
#include "areas/fido/msg_text_reader.h"
#include "foundation/util/crc32.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::size_t kLongestKludgeLines = 2001;
constexpr int kLongestKludgeValue = 240;
constexpr int kUncut = JamSubfields::kMostBytes;

struct StoredKludge {
    std::string_view keyword;
    JamField id;
    int valuePosition;  // from 1
    int longestValue;
};

constexpr std::array kStoredKludges = std::to_array<StoredKludge>({{"PID", JamField::Pid, 4, 40},
                                                                   {"MSGID", JamField::MsgId, 6, 100},
                                                                   {"REPLY", JamField::ReplyId, 8, 100},
                                                                   {"PATH", JamField::Path, 5, kUncut}});

struct ShownKludge {
    JamField id;
    std::string_view start;
};

constexpr std::array kShownKludges = std::to_array<ShownKludge>({{JamField::MsgId, "MSGID: "},
                                                                 {JamField::ReplyId, "REPLY: "},
                                                                 {JamField::Pid, "PID: "},
                                                                 {JamField::Via, "Via "},
                                                                 {JamField::Kludge, ""},
                                                                 {JamField::SeenBy, "SEEN-BY: "},
                                                                 {JamField::Path, "PATH: "},
                                                                 {JamField::Flags, "FLAGS: "}});

}  // namespace

std::uint32_t Jam_Crc(std::string_view text) {
    std::uint32_t crc = kJamNoCrc;
    for (const char c : text) crc = Crc32_AddByte(crc, static_cast<std::uint8_t>(MsgStr_LowerChar(c)));
    return crc;
}

JamSubfields JamSubfields::Parse(std::string_view bytes) {
    JamSubfields parsed;
    for (JamSubfieldRec head; bytes.copy(BytesOf(head).data(), sizeof head) == sizeof head;) {
        bytes.remove_prefix(sizeof head);
        if (head.length > bytes.size()) break;
        parsed.fields_.push_back({head.id, std::string(bytes.substr(0, head.length))});
        parsed.bytes_ += sizeof head + head.length;
        bytes.remove_prefix(head.length);
    }
    return parsed;
}

std::string JamSubfields::Bytes() const {
    std::string bytes;
    for (const JamSubfield& field : fields_) {
        const JamSubfieldRec head{.id = field.id, .length = static_cast<std::uint32_t>(field.data.size())};
        bytes.append(BytesOf(head).data(), sizeof head).append(field.data);
    }
    return bytes;
}

void JamSubfields::Add(JamField id, std::string_view data) {
    const std::size_t size = sizeof(JamSubfieldRec) + data.size();
    if (bytes_ + size >= kMostBytes) return;
    fields_.push_back({id, std::string(data)});
    bytes_ += size;
}

void JamSubfields::AddKludge(std::string_view line) {
    if (line.starts_with(kKludgeMark)) line.remove_prefix(1);
    if (line.starts_with("INTL") || line.starts_with("TOPT") || line.starts_with("FMPT")) return;
    for (const StoredKludge& kludge : kStoredKludges) {
        if (!line.starts_with(kludge.keyword)) continue;
        const std::string value = MsgStr_TrimLeft(Str_Copy(line, kludge.valuePosition, kUncut), ':');
        return Add(kludge.id, Str_Left(MsgStr_TrimChar(value, ' '), kludge.longestValue));
    }
    Add(JamField::Kludge, MsgStr_TrimChar(line, ' '));
}

std::string JamSubfields::KludgeLines() const {
    std::string lines;
    for (const JamSubfield& field : fields_) {
        const auto* const kludge = std::ranges::find(kShownKludges, field.id, &ShownKludge::id);
        if (kludge == kShownKludges.end()) continue;
        const std::string line =
            kKludgeMark + std::string(kludge->start) + Str_Left(field.data, kLongestKludgeValue) + '\r';
        if (lines.size() + line.size() <= kLongestKludgeLines) lines += line;
    }
    return lines;
}

std::uint32_t JamSubfields::CrcOf(JamField id) const {
    const auto last = std::ranges::find(fields_.rbegin(), fields_.rend(), id, &JamSubfield::id);
    return last == fields_.rend() ? kJamNoCrc : Jam_Crc(last->data);
}

}  // namespace vlm
