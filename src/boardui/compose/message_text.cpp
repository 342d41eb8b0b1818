#include "boardui/compose/message_text.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "areas/entry_access.h"
#include "areas/entry_template.h"
#include "areas/factory.h"
#include "areas/posting.h"
#include "boardui/editor/edit_buffer.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/shared_file.h"
#include "foundation/io/text_file.h"
#include "foundation/records/board.h"
#include "foundation/records/user_db.h"

namespace vlm {
namespace {

constexpr std::size_t kTabWidth = 8;
constexpr std::size_t kUploadPiece = 4096;
constexpr std::string_view kQuoteMark = "> ";
constexpr std::size_t kQuotedWidth = EditBuffer::kColumns - kQuoteMark.size();

void WriteQuoteHead(AreaBase& base, const UserRec& reader, TextWriter& quote) {
    for (const std::string& directory : {User_Dir(base.board(), reader), base.board().portData.textDir.str()}) {
        const std::string path = directory + "QUOTHEAD.ASC";
        if (!Dos_FileExists(path)) continue;
        TextReader head = OpenTextFile(path);
        do {
            quote.WriteLine(Entry_FillTemplate(base, head.ReadLine().value_or("")));
        } while (!head.Eof());
        return;
    }
}

// The editor cuts off what is wider than its rows, so a long line is broken, between words if it has any. The
// blanks at a break give way to the line end.
template <typename Write>
void ForEachPiece(std::string_view line, std::size_t width, Write write) {
    do {
        std::size_t length = line.size();
        if (length > width) length = line.rfind(' ', width);
        if (length == 0 || length == std::string_view::npos) length = std::min(line.size(), width);
        write(line.substr(0, length));
        line.remove_prefix(std::min(line.find_first_not_of(' ', length), line.size()));
    } while (!line.empty());
}

void WriteQuoted(std::string_view line, TextWriter& quote) {
    ForEachPiece(line, kQuotedWidth,
                 [&](std::string_view piece) { quote.WriteLine(std::string(kQuoteMark).append(piece)); });
}

// An uploaded text in pieces as they are read. Each line stays whole, however long it is, and ends in CR LF,
// whether the caller's program ended it with CR LF, LF or CR alone.
class UploadedText {
public:
    explicit UploadedText(const CharTable& table) : table_(table) {}

    std::string Convert(std::span<const char> bytes) {
        std::string text;
        for (const char c : bytes) {
            const bool lfOfCrLf = c == '\n' && afterCr_;
            afterCr_ = c == '\r';
            if (lfOfCrLf) continue;
            if (c == '\r' || c == '\n') {
                text += "\r\n";
                column_ = 0;
            } else if (c == '\t') {
                const std::size_t blanks = kTabWidth - column_ % kTabWidth;
                text.append(blanks, ' ');
                column_ += blanks;
            } else {
                text += table_[static_cast<unsigned char>(c)];
                ++column_;
            }
        }
        return text;
    }

    // The last line ends like the others.
    std::string End() const { return column_ > 0 ? "\r\n" : ""; }

private:
    const CharTable& table_;
    std::size_t column_ = 0;
    bool afterCr_ = false;
};

}  // namespace

void Msg_Quote(Databases& databases, const UserRec& reader, const EntryRef& entry, std::string_view path) {
    Dos_DelFile(path);
    const AreaBasePtr base = Base_OpenForReader(databases, reader, entry.area, OpenMode::Single);
    if (!base || !base->SeekExactly(entry.number) || !Entry_MayRead(databases, reader, *base) ||
        base->GetContentType() != ContentType::Text) {
        return;
    }
    TextWriter quote = WriteTextFile(path, TextWriteMode::Rewrite);
    if (!quote) return;
    base->OpenText();
    WriteQuoteHead(*base, reader, quote);

    std::int32_t position = 0;
    base->SetPos(position, TextPart::Body);
    do {
        position = base->GetPos(TextPart::Body);
        WriteQuoted(base->ReadLine(TextPart::Body), quote);
    } while (!base->EndOfPart(TextPart::Body) && base->GetPos(TextPart::Body) > position);
}

bool Text_ConvertUpload(const CharTable& table, std::string_view source, std::string_view target) {
    if (!Dos_FileExists(source)) return false;
    SharedFile input = Dos_Reset(source, FileAccess::ReadOnly);
    SharedFile output = input ? Dos_Rewrite(target) : SharedFile();
    if (!output) return false;
    UploadedText text(table);
    std::array<char, kUploadPiece> piece{};
    while (const auto count = Dos_ReadSome(input, piece)) {
        if (*count == 0) return Dos_Write(output, text.End());
        if (!Dos_Write(output, text.Convert(std::span(piece).first(*count)))) return false;
    }
    return false;
}

EditorText Text_BreakForEditor(std::string_view path) {
    EditorText result;
    int lines = 0;
    for (const std::string& line : ReadAllLines(path)) {
        result.broken = result.broken || line.size() > EditBuffer::kColumns;
        ForEachPiece(line, EditBuffer::kColumns, [&](std::string_view piece) {
            result.text.append(piece).append("\r\n");
            ++lines;
        });
    }
    result.fits = lines <= EditBuffer::kCapacity;
    return result;
}

bool Text_FitsEditor(std::string_view path) { return Text_BreakForEditor(path).fits; }

bool Text_WriteForEditor(std::string_view path, const EditorText& text) {
    return !text.fits || !text.broken || Dos_WriteWholeFile(path, text.text);
}

}  // namespace vlm
