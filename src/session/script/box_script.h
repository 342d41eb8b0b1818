// A script that runs in the box: the language with the statements and fields of a session.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "boardui/windows/menu_recs.h"
#include "foundation/io/text_file.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/system_rec.h"
#include "foundation/records/table_recs.h"
#include "foundation/records/user_rec.h"
#include "session/script/script.h"
#include "session/script/script_file.h"
#include "session/script/statement_table.h"

namespace vlm {

class AreaBase;
class MenuWin;
class Terminal;

inline constexpr int kScriptTextFiles = 16;
using ScriptTextFile = std::variant<std::monostate, TextReader, TextWriter>;

struct ScriptFileSearch {
    std::vector<std::string> matches;
    std::size_t next = 0;
    int dosResult = 0;
};

// What each new menu item starts with.
struct ScriptItemDefaults {
    bool searchable = true;
    bool isNew = true;
    Byte highlightFirst = 1;
    Byte highlightLast = 1;
};

// What the script opens or makes is released with the run.
class BoxScript final : public ScriptFile {
public:
    BoxScript(Session& owner, const ScriptVocabulary& words, CarrierCheck check);
    ~BoxScript() override;

    ScriptValue RunStatement(StatementCode code) override;
    std::optional<ScriptValue> ReadField(const ScriptField& field) override;
    void WriteField(const ScriptField& field, std::string_view text) override;

    Terminal& terminal() const;

    Session& session;
    std::array<ScriptTextFile, kScriptTextFiles> textFiles;
    ScriptFileSearch fileSearch;
    std::unique_ptr<AreaBase> openArea;
    bool openedForwarding = false;
    std::unique_ptr<MenuWin> window;
    MenuItem item;
    ScriptItemDefaults itemDefaults;

    // The record buffers, once the script has made them.
    std::optional<UserRec> userBuffer;
    std::optional<AreaRec> areaBuffer;
    std::optional<SystemRec> systemBuffer;
    std::optional<DoorRec> doorBuffer;
    std::optional<CdRomRec> cdRomBuffer;

private:
    bool LineUp() override;

    CarrierCheck carrierCheck_;
};

// The object that `holder` (a pointer or an optional) holds; null, with the error reported, when it is empty.
template <typename Holder>
auto* Script_Need(ScriptFile& run, Holder& holder, TextId missing) {
    if (!holder) Script_FileError(run, missing);
    return holder ? &*holder : nullptr;
}

template <>
struct ScriptArg<Session&> {
    static Session* Read(BoxScript& run) { return &run.session; }
};

template <>
struct ScriptArg<Terminal&> {
    static Terminal* Read(BoxScript& run) { return &run.terminal(); }
};

template <>
struct ScriptArg<TextId> {
    static TextId Read(ScriptFile& run) { return static_cast<TextId>(ScriptArg<std::uint16_t>::Read(run)); }
};

using BoxStatements = StatementTable<BoxScript>;

// All statements of the box, and their groups.
const BoxStatements& Script_BoxStatements();
void Script_AddTerminalStatements(BoxStatements& table);
void Script_AddFileStatements(BoxStatements& table);
void Script_AddSessionStatements(BoxStatements& table);
void Script_AddRecordStatements(BoxStatements& table);
void Script_AddForwardStatements(BoxStatements& table);
void Script_AddAreaStatements(BoxStatements& table);
void Script_AddWindowStatements(BoxStatements& table);
void Script_AddRipStatements(BoxStatements& table);

}  // namespace vlm
