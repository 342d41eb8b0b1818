#include "session/script/script.h"

#include <memory>
#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/util/strings.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"
#include "session/session.h"

namespace vlm {
namespace {

// Scripts call scripts, directly and through commands.
constexpr int kMaxScriptDepth = 16;

std::string FindScript(const Board& board, const std::string& name) {
    if (Dos_IsFullPath(name)) return name;
    for (const std::string& directory : {Lang_Record().scriptDir.str(), board.portData.scriptDir.str()}) {
        if (Dos_FileExists(directory + name)) return directory + name;
    }
    return name;
}

// Without these, the box turns its callers away.
constexpr auto kNoTopics = TextId{37180};
constexpr auto kNoIdents = TextId{37183};

}  // namespace

std::shared_ptr<const ScriptVocabulary> Script_LoadVocabulary(Session& session) {
    if (auto loaded = session.scripts().vocabulary.lock()) return loaded;

    const std::string directory = session.board().portData.configDir.str();
    std::optional<TopicTable> topics = Script_LoadTopicDat(directory);
    if (!topics) {
        Log_Write(directory + "TOPIC.DAT" + Lang_SysText(kNoTopics), 0, LogCategory::Error);
        return nullptr;
    }
    std::optional<IdentTable> idents = Script_LoadIdentDef(directory);
    if (!idents) {
        Log_Write(directory + "IDENT.DEF" + Lang_SysText(kNoIdents), 0, LogCategory::Error);
        return nullptr;
    }
    auto vocabulary =
        std::make_shared<const ScriptVocabulary>(ScriptVocabulary{std::move(*idents), std::move(*topics)});
    session.scripts().vocabulary = vocabulary;
    return vocabulary;
}

std::optional<ScriptValue> Script_Execute(Session& session, std::string_view name, const ScriptValue& initial,
                                          CarrierCheck check) {
    const std::shared_ptr<const ScriptVocabulary> vocabulary = Script_LoadVocabulary(session);
    if (!vocabulary) return std::nullopt;
    BoxScript run(session, *vocabulary, check);
    if (!Script_OpenSource(run, FindScript(session.board(), Str_Left(name, kMaxScriptName)))) return std::nullopt;

    RunningScripts& scripts = session.scripts();
    if (++scripts.depth > kMaxScriptDepth) Script_FileError(run, script_error::kNestedTooDeeply);
    std::optional<ScriptValue> result = Script_Interpret(run, initial);
    --scripts.depth;
    scripts.allowEverything = false;
    return result;
}

bool Script_Run(Session& session, std::string_view name, CarrierCheck check) {
    return Script_Execute(session, name, {}, check).has_value();
}

bool Script_RunBool(Session& session, std::string_view name, bool initial, CarrierCheck check) {
    return Script_Execute(session, name, ScriptValue(initial), check).value_or(ScriptValue()).boolean();
}

std::int32_t Script_RunInt(Session& session, std::string_view name, std::int32_t initial, CarrierCheck check) {
    return Script_Execute(session, name, ScriptValue(initial), check).value_or(ScriptValue()).integer();
}

std::string Script_RunStr(Session& session, std::string_view name, std::string_view argument, CarrierCheck check) {
    return std::string(Script_Execute(session, name, ScriptValue(argument), check).value_or(ScriptValue()).text());
}

}  // namespace vlm
