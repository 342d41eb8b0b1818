#include "boardui/compose/message_text.h"

#include <string>

#include "areas/entry_access.h"
#include "areas/entry_template.h"
#include "areas/factory.h"
#include "areas/posting.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/records/board.h"
#include "foundation/records/user_db.h"

namespace vlm {
namespace {

constexpr std::size_t kTabWidth = 8;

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
    if (!base || !base->Seek(entry.number) || !Entry_MayRead(databases, reader, *base) ||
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
        quote.WriteLine("> " + base->ReadLine(TextPart::Body));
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
