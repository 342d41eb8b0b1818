#include "boardui/compose/message_text.h"

#include <algorithm>
#include <string>

#include "areas/entry_access.h"
#include "areas/entry_template.h"
#include "areas/factory.h"
#include "areas/posting.h"
#include "boardui/editor/edit_buffer.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/records/board.h"
#include "foundation/records/user_db.h"

namespace vlm {
namespace {

constexpr std::size_t kTabWidth = 8;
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

// The editor cuts off what is wider than its rows, so a long line is broken, between words if it has any.
void WriteQuoted(std::string_view line, TextWriter& quote) {
    do {
        std::size_t length = line.size();
        if (length > kQuotedWidth) length = line.rfind(' ', kQuotedWidth);
        if (length == 0 || length == std::string_view::npos) length = std::min(line.size(), kQuotedWidth);
        quote.WriteLine(std::string(kQuoteMark).append(line.substr(0, length)));
        line.remove_prefix(std::min(line.find_first_not_of(' ', length), line.size()));
    } while (!line.empty());
}

std::string WithoutTabs(std::string_view line) {
    std::string text;
    for (const char c : line) {
        if (c == '\t') {
            text.append(kTabWidth - text.size() % kTabWidth, ' ');
        } else {
            text += c;
        }
    }
    return text;
}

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

bool Text_ExpandTabs(const CharTable& table, std::string_view source, std::string_view target) {
    CachedFile input;
    CachedFile output;
    if (!Dos_FileExists(source) || !input.Open(source, {.readOnly = true, .acceptBareLf = true}) ||
        !output.Open(target, {.truncate = true})) {
        return false;
    }
    while (auto line = input.C_ReadLn()) {
        Str_Translate(table, *line);
        if (!output.C_WriteLn(WithoutTabs(*line))) return false;
    }
    return output.C_Close();
}

}  // namespace vlm
