// The stored side of the native message base: index, text parts, export and pack.
#include "areas/native/vlm_msg.h"

#include <algorithm>

#include "foundation/io/scrambler.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kLongestLine = 253;
constexpr std::size_t kWindowSize = 2048;
constexpr std::size_t kCopyBlockSize = 32768;
// A damaged index must not make us load a whole data file as one header.
constexpr std::size_t kLongestHeader = 1 << 20;

constexpr std::uint32_t FlagBit(EntryFlag flag) {
    switch (flag) {
        case EntryFlag::Locked:
            return MsgHeaderRec::kLocked;
        case EntryFlag::Withheld:
            return MsgHeaderRec::kWithheld;
        case EntryFlag::Unread:
            return MsgHeaderRec::kUnread;
        case EntryFlag::ReceiptReq:
            return MsgHeaderRec::kReceiptReq;
        case EntryFlag::Bit16:
            return MsgHeaderRec::kBit16;
        case EntryFlag::Bit32:
            return MsgHeaderRec::kBit32;
        case EntryFlag::Deleted:
            return MsgHeaderRec::kDeleted;
        case EntryFlag::Receipt:
            return MsgHeaderRec::kReceipt;
        case EntryFlag::Unlisted:
            return MsgHeaderRec::kUnlisted;
        default:
            return 0;
    }
}

}  // namespace

BaseLayout VLMMsg::Layout() const {
    return {{GetPath() + "ENTRY.IDX", GetPath() + "ENTRY.DAT"}, {GetPath() + "MSG_IDX.TMP", GetPath() + "MSG_DAT.TMP"}};
}

bool VLMMsg::Open(std::string_view directory, std::string_view name, std::int32_t number, OpenMode mode) {
    isBuffer_ = mode == OpenMode::Buffer;
    if (!isBuffer_) return StoredBase::Open(directory, name, number, mode);
    Close();
    SetIdentity(directory, name, number);
    return true;
}

void VLMMsg::Close() {
    StoredBase::Close();
    draft_.Discard();
    started_ = textOpen_ = false;
}

std::int32_t VLMMsg::Count() {
    files_.Refresh();
    return CountRecords<MsgHeaderRec>(files_.live());
}

bool VLMMsg::Seek(std::int32_t entry) {
    if (!LoadRecord(entry, header_)) return false;
    draft_.Discard();
    RewindText();
    return true;
}

bool VLMMsg::RewriteHeader() {
    return StoreLocked(
        [&] { return HoldsCurrentEntry() && WriteRecord(files_.live(), kIndexFile, current_, header_); });
}

void VLMMsg::SetFlag(EntryFlag flag, bool on) {
    header_.flags = on ? header_.flags | FlagBit(flag) : header_.flags & ~FlagBit(flag);
    if (on && flag == EntryFlag::ReceiptReq) PutHeaderLine("EB", " ");
    if (on && flag == EntryFlag::Receipt) PutHeaderLine("STAT", "EB");
}

bool VLMMsg::HasFlag(EntryFlag flag) { return (header_.flags & FlagBit(flag)) != 0; }

void VLMMsg::OpenText() {
    RewindText();
    textOpen_ = files_.isOpen();
}

void VLMMsg::RewindText() {
    positions_ = {};
    headerLines_.reset();
    searchedName_.clear();
    nextSearchedLine_ = 0;
    window_.clear();
}

std::int32_t VLMMsg::PartLength(TextPart part) const {
    const Le32 length = part == TextPart::Body      ? header_.bodyLength
                        : part == TextPart::Comment ? header_.commentLength
                                                    : header_.headerLength;
    return std::max(length.get(), 0);
}

std::int64_t VLMMsg::PartStart(TextPart part) const {
    std::int64_t start = header_.dataOffset;
    if (part < TextPart::Header) start += PartLength(TextPart::Header);
    if (part == TextPart::Body) start += PartLength(TextPart::Comment);
    return start;
}

std::int32_t VLMMsg::GetSize(TextPart part) {
    const std::int64_t file = part == TextPart::Body ? std::max(header_.fileSize.get(), 0) : 0;
    return Saturate32(PartLength(part) + file);
}

std::string VLMMsg::ReadData(std::int64_t position, std::size_t limit) {
    if (!HoldsCurrentEntry() || header_.dataOffset < 0) return {};
    std::string bytes = files_.live().ReadUpTo(kDataFile, position, limit);
    if (IsScrambled()) Scrambler(GetName()).Apply(bytes, position);
    return bytes;
}

// Up to `limit` bytes at the part's position. When the data file ends early, the part ends there too.
std::string VLMMsg::PeekPart(TextPart part, std::size_t limit) {
    if (part > TextPart::Header || EndOfPart(part)) return {};
    const std::int64_t start = PartStart(part) + Position(part);
    const std::size_t wanted = std::min<std::size_t>(limit, PartLength(part) - Position(part));
    if (start < windowStart_ || start + static_cast<std::int64_t>(wanted) > windowStart_ + std::ssize(window_)) {
        window_ = ReadData(start, std::max(wanted, kWindowSize));
        windowStart_ = start;
    }
    if (window_.empty()) Position(part) = PartLength(part);
    return window_.substr(static_cast<std::size_t>(start - windowStart_), wanted);
}

std::string VLMMsg::ReadLine(TextPart part) {
    const std::size_t limit = std::clamp<std::size_t>(lineLimit_, 1, kLongestLine);
    std::string line = PeekPart(part, limit + kLineEnd.size());
    if (line.empty()) return line;
    const std::size_t end = line.find(kLineEnd);
    line.resize(std::min({line.size(), end, limit}));
    Position(part) += static_cast<std::int32_t>(line.size() + (end == line.size() ? kLineEnd.size() : 0));
    return line;
}

std::size_t VLMMsg::ReadBlock(std::span<char> buffer, TextPart part) {
    const std::string bytes = buffer.empty() ? std::string() : PeekPart(part, buffer.size());
    if (bytes.empty()) return 0;
    std::ranges::copy(bytes, buffer.begin());
    Position(part) += static_cast<std::int32_t>(bytes.size());
    return bytes.size();
}

void VLMMsg::SetPos(std::int32_t position, TextPart part) {
    if (part <= TextPart::Header) Position(part) = std::max(position, 0);
}

std::int32_t VLMMsg::GetPos(TextPart part) { return part <= TextPart::Header ? Position(part) : 0; }

bool VLMMsg::EndOfPart(TextPart part) {
    if (!textOpen_) return true;
    if (part == TextPart::Search) return nextSearchedLine_ >= HeaderLines().size();
    return GetPos(part) >= PartLength(part);
}

// The whole lines in front of the empty one.
const std::vector<std::string>& VLMMsg::HeaderLines() {
    if (headerLines_) return *headerLines_;
    const std::string text =
        ReadData(PartStart(TextPart::Header), std::min<std::size_t>(PartLength(TextPart::Header), kLongestHeader));
    auto& lines = headerLines_.emplace();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(kLineEnd, start), text.size());
        if (end == start) break;
        lines.push_back(text.substr(start, end - start));
        start = end + kLineEnd.size();
    }
    return lines;
}

std::optional<std::string> VLMMsg::FindHeaderLine(std::string_view name) {
    if (!textOpen_) return std::nullopt;
    if (name != searchedName_) {
        searchedName_ = name;
        nextSearchedLine_ = 0;
    }
    const auto& lines = HeaderLines();
    while (nextSearchedLine_ < lines.size()) {
        const std::string& line = lines[nextSearchedLine_++];
        if (line.size() <= name.size() || line[name.size()] != ':' || !Str_StartsWithNoCase(line, name)) continue;
        return line.substr(std::min(line.find_first_not_of(" \t", name.size() + 1), line.size()));
    }
    ForgetHeaderSearch();
    return std::nullopt;
}

bool VLMMsg::IsDataWhole() {
    return HoldsCurrentEntry() && header_.dataOffset >= 0 && header_.headerLength >= 0 && header_.commentLength >= 0 &&
           header_.bodyLength >= 0 && PartStart(TextPart::Body) + header_.bodyLength <= files_.live().Size(kDataFile);
}

// Header lines, comment and body of the current entry, unscrambled.
bool VLMMsg::StreamData(const Sink& sink) {
    if (!IsDataWhole()) return false;
    const std::int64_t end = PartStart(TextPart::Body) + header_.bodyLength;
    for (std::int64_t position = header_.dataOffset; position < end;) {
        std::string block = ReadData(position, std::min<std::size_t>(end - position, kCopyBlockSize));
        if (block.empty() || !sink(block)) return false;
        position += std::ssize(block);
    }
    return true;
}

// The scrambling depends on the position, so data is scrambled anew wherever it goes.
VLMMsg::Sink VLMMsg::DataAppender(FileSet& files) {
    return [this, &files](std::span<char> bytes) {
        const std::int32_t position = files.Size(kDataFile);
        if (IsScrambled()) Scrambler(newKey_.empty() ? GetName() : newKey_).Apply(bytes, position);
        return files.Write(kDataFile, position, bytes);
    };
}

bool VLMMsg::PackCopy() {
    if (!files_.rebuilding()) return false;
    FileSet& target = files_.rebuilt();
    MsgHeaderRec moved = header_;
    moved.dataOffset = target.Size(kDataFile);
    return files_.NoteRebuildStep(StreamData(DataAppender(target)) && target.Append(kIndexFile, BytesOf(moved)));
}

bool VLMMsg::Rescramble(std::string_view newName) {
    if (!PackBegin()) return false;
    newKey_ = newName;
    for (std::int32_t entry = 1, count = Count(); entry <= count; ++entry) {
        if (!files_.NoteRebuildStep(Seek(entry)) || !PackCopy()) break;
    }
    newKey_.clear();
    return PackEnd();
}

// Exactly the bytes that the LEN line counts for the file.
bool VLMMsg::StreamFile(std::string_view name, const Sink& sink) {
    if (header_.fileSize <= 0) return true;
    SharedFile file = Dos_Reset(name, FileAccess::ReadOnly);
    if (!file) return false;
    for (std::size_t left = header_.fileSize; left > 0;) {
        std::string block(std::min(left, kCopyBlockSize), '\0');
        if (!Dos_Read(file, block) || !sink(block)) return false;
        left -= block.size();
    }
    return true;
}

bool VLMMsg::Export(CachedFile& output, const ExportOptions& options) {
    if (!options.raw) return AreaBase::Export(output, options);
    OpenText();
    const bool binary = GetContentType() == ContentType::Binary;
    // A message that is shorter than its LEN line would spoil all that follow it.
    if (IsDeleted() || (binary && Dos_FilesSize(GetFullFileName()) < header_.fileSize)) return false;
    const Sink write = [&](std::span<char> bytes) { return output.C_Write(bytes, output.C_GetPos()); };
    return StreamData(write) && (!binary || StreamFile(GetFullFileName(), write));
}

}  // namespace vlm
