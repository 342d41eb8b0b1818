// New messages of the native message base and of a ZConnect buffer.
#include <algorithm>

#include "areas/native/buffer_append.h"
#include "areas/native/vlm_msg.h"
#include "foundation/io/file_copy.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::int32_t kDraftBlockSize = 32768;

}  // namespace

bool VLMMsg::InitNew() {
    header_ = InitMsgHeaderRec();
    ForgetEntry();
    RewindText();
    attachment_.clear();
    subjectWritten_ = false;
    StartEntry();
    started_ = draft_.Start(board().portData.tempDir);
    return started_;
}

void VLMMsg::WriteLine(std::string_view text, TextPart part) {
    draft_.Append(part, (part == TextPart::Header ? Entry_OneLine(text) : std::string(text)).append(kLineEnd));
}

void VLMMsg::WriteBlock(std::span<const char> bytes, TextPart part) { draft_.Append(part, bytes); }

void VLMMsg::SetTextFile(std::string_view fullName, bool) {
    if (started_ && Dos_FileExists(fullName)) attachment_ = fullName;
}

// Writes the lines that depend on the finished text, and the empty line.
void VLMMsg::FinishHeader() {
    if (GetFileName().empty()) attachment_.clear();
    if (!attachment_.empty()) {
        header_.fileSize = Dos_FilesSize(attachment_);
        if (GetContentType() != ContentType::Binary) {
            SetDate(Dos_GetFileTime(attachment_).value_or(0), DateKind::File);
            SetContentType(ContentType::Binary);
        }
        PutHeaderLine("FILE", GetFileName());
    }
    header_.commentLength = draft_.Size(TextPart::Comment);
    header_.bodyLength = draft_.Size(TextPart::Body);
    if (header_.commentLength > 0) PutHeaderLine("KOM", Str_LongToText(header_.commentLength));
    PutHeaderLine("LEN", Str_LongToText(std::int64_t{header_.commentLength} + header_.bodyLength + header_.fileSize));
    WriteLine("", TextPart::Header);
    header_.headerLength = draft_.Size(TextPart::Header);
}

bool VLMMsg::StreamDraft(const Sink& sink) {
    if (!draft_.intact()) return false;
    for (const TextPart part : {TextPart::Header, TextPart::Comment, TextPart::Body}) {
        for (std::int32_t position = 0; position < draft_.Size(part);) {
            std::string block(std::min(draft_.Size(part) - position, kDraftBlockSize), '\0');
            if (!draft_.file(part).ReadExactly(block, position) || !sink(block)) return false;
            position += static_cast<std::int32_t>(block.size());
        }
    }
    return true;
}

// The index record comes last: until it is written, no reader sees anything of the message.
bool VLMMsg::StoreInBase() {
    if (!PrepareNewEntry()) return false;
    FinishHeader();
    FileSet& files = files_.live();
    header_.dataOffset = files.Size(kDataFile);
    if (StreamDraft(DataAppender(files)) && (attachment_.empty() || Dos_Copy(attachment_, GetFullFileName())) &&
        WriteRecord(files, kIndexFile, CountRecords<MsgHeaderRec>(files) + 1, header_)) {
        return true;
    }
    if (!attachment_.empty()) Dos_DelFile(GetFullFileName());
    return false;
}

bool VLMMsg::AppendToBuffer() {
    FinishHeader();
    return Buffer_AppendMessage(GetPath(), [&](FileSet& buffer) {
        const Sink append = [&](std::span<char> bytes) { return buffer.Append(0, bytes).has_value(); };
        return StreamDraft(append) && StreamFile(attachment_, append);
    });
}

bool VLMMsg::WriteNew() {
    const bool stored =
        TakeStartedEntry("VLMMsg") &&
        ReportWrite("VLMMsg", isBuffer_ ? AppendToBuffer() : StoreLocked([&] { return StoreInBase(); }));
    draft_.Discard();
    return stored;
}

}  // namespace vlm
