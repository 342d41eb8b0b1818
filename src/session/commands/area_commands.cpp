#include "session/commands/area_commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "areas/factory.h"
#include "comm/terminal/input_error.h"
#include "foundation/isam/matrices.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/commands/built_ins.h"
#include "session/script/script.h"

namespace vlm {
namespace {

constexpr auto kNoSuchArea = TextId{24561};
constexpr auto kAreaRefused = TextId{24562};
constexpr auto kNoMember = TextId{24563};
constexpr auto kNumberMissing = TextId{24564};
constexpr auto kNameMissing = TextId{24565};
constexpr auto kNoMoreNews = TextId{24570};
constexpr auto kNoMoreAreas = TextId{24571};
constexpr auto kBadAreaWord = TextId{24572};
constexpr auto kAreaLocked = TextId{24583};
constexpr auto kNowByName = TextId{26500};
constexpr auto kNowByNumber = TextId{26501};

constexpr int kNumberDigits = 8;

bool MoveTo(CommandCall& call, const AreaAccess& access) {
    if (access && access.area) {
        call.session.area() = *access.area;
        return true;
    }
    switch (access.result) {
        case AccessResult::Refused:
            return Cmd_Refuse(kAreaRefused);
        case AccessResult::NoMember:
            return Cmd_Refuse(kNoMember);
        case AccessResult::Locked:
            return Cmd_Refuse(kAreaLocked);
        default:
            return Cmd_Refuse(kNoSuchArea);
    }
}

bool SelectPrivateMail(CommandCall& call) {
    SessionRec& record = call.session.record();
    record.area = Base_MakePMRecord(call.board(), record.user, record.mailChanged.get());
    return true;
}

bool SelectByName(CommandCall& call) {
    const std::optional<std::string> word = Cmd_ReadWord(call.source);
    if (!word) return Cmd_Refuse(kNameMissing);
    const UserRec& user = call.session.user();
    const AreaAccess exact = Access_CheckArea(call.databases(), user, "/" + *word, AccessOp::Any);
    return MoveTo(call, exact.area ? exact : Access_ResolveArea(call.databases(), user, "/" + *word, AccessOp::Any));
}

bool SelectByNumber(CommandCall& call) {
    ScannedToken token = Script_NextToken(call.source);
    const bool negative = token.kind == ScriptToken::Minus;
    if (negative) token = Script_NextToken(call.source);
    if (token.kind != ScriptToken::Number) return Cmd_Refuse(kNumberMissing);

    const UserRec& user = call.session.user();
    if (!negative) {
        const std::string number = Str_PadRightChar(token.text, '0', kNumberDigits);
        return MoveTo(call, Access_CheckArea(call.databases(), user, number, AccessOp::Any));
    }
    const std::int32_t id = -Str_TextToLong(token.text);
    if (id == kPrivateMailArea) return SelectPrivateMail(call);
    const auto netmail = id == kNetmailArea ? Area_ReadNetmail(call.databases()) : std::nullopt;
    if (!netmail) return Cmd_Refuse(kNoSuchArea);
    return MoveTo(call, {Access_Check(call.databases(), user, *netmail, AccessOp::Any), netmail});
}

AreaStep StepOf(const CommandCall& call, bool forward) {
    return {.forward = forward, .order = call.session.record().areasByNumber ? AreaOrder::ByNumber : AreaOrder::ByName};
}

bool StepToArea(CommandCall& call, bool forward) {
    const auto next =
        Access_NextArea(call.databases(), call.session.user(), call.session.area(), StepOf(call, forward));
    return next ? MoveTo(call, {AccessResult::Allowed, next}) : Cmd_Refuse(kNoMoreAreas);
}

bool StepToNews(CommandCall& call, bool forward) {
    const auto subscriptions = UserNews_Open(call.board());
    const auto next = subscriptions ? Access_NextNewsArea(call.databases(), *subscriptions, call.session.user(),
                                                          call.session.area(), StepOf(call, forward), AreaFilter::Any)
                                    : std::nullopt;
    return next ? MoveTo(call, {AccessResult::Allowed, next->area}) : Cmd_Refuse(kNoMoreNews);
}

// "TREE" or "NUM", with "MSG" for a confirmation. False when the line goes on otherwise.
bool TakeNavigationMode(CommandCall& call) {
    const std::string word = Script_PeekToken(call.source).text;
    if (word != "TREE" && word != "NUM") return false;
    Script_NextToken(call.source);

    SessionRec& record = call.session.record();
    record.areasByNumber = word == "NUM";
    UserDb& users = *call.databases().users;
    users.KeyNum_Set(UserDb::kByName);
    const auto keep = [&record](UserRec& user) { user.areasByNumber = record.areasByNumber; };
    record.user = users.Update(Str_Upper(record.user.name), keep).value_or(record.user);
    if (Script_NextToken(call.source).text == "MSG") Inp_SetErrorMsg(record.areasByNumber ? kNowByNumber : kNowByName);
    return true;
}

bool ChangeArea(CommandCall& call) {
    using enum ScriptToken;
    if (Cmd_AreaFollows(call)) return Cmd_SelectArea(call);
    const ScannedToken token = Script_NextToken(call.source);
    if (token.kind == Greater || token.kind == Less) return StepToArea(call, token.kind == Greater);
    if (token.kind == Plus || token.kind == Minus) return StepToNews(call, token.kind == Plus);
    return token.text == "PM" ? SelectPrivateMail(call) : Cmd_Refuse(kBadAreaWord);
}

// The node is named by its number or by its name, as the caller navigates; the root by the empty text.
bool ShowTree(CommandCall& call, const std::string& node) {
    const bool byNumber = call.session.record().areasByNumber;
    const int levels = node.empty() ? 0 : byNumber ? AreaNr_Levels(node) : AreaName_Levels(node);
    const std::string path = !byNumber     ? node + "/"
                             : levels == 0 ? "00000001"
                                           : Str_PadRightChar(node, '0', kNumberDigits);
    return Script_RunStr(call.session, "BAUM.VBB", path + " " + Str_LongToText(levels + 1)) == "OK";
}

// The current area if it is a node, and else the node that holds it.
std::string CurrentNode(const CommandCall& call) {
    const AreaRec& area = call.session.area();
    if (Area_Number(area) < 0) return {};
    const bool byNumber = call.session.record().areasByNumber;
    const int levels =
        (byNumber ? AreaNr_Levels(area.number) : AreaName_Levels(area.name)) - (area.type != AreaType::Menu);
    if (levels <= 0) return {};
    return byNumber ? AreaNr_Prefix(area.number, levels) : AreaName_Prefix(area.name, levels);
}

bool ShowTreeAround(CommandCall& call) {
    if (Cmd_AreaFollows(call)) return Cmd_SelectArea(call) && ShowTree(call, CurrentNode(call));
    const ScannedToken token = Script_NextToken(call.source);
    if (token.kind == ScriptToken::End || token.kind == ScriptToken::Number) return ShowTree(call, CurrentNode(call));
    return token.text == "MAIN" ? ShowTree(call, {}) : Cmd_Refuse(kBadAreaWord);
}

bool GoToArea(CommandCall& call) { return TakeNavigationMode(call) || (ChangeArea(call) && Cmd_EnterArea(call)); }

bool SelectArea(CommandCall& call) { return TakeNavigationMode(call) || ChangeArea(call); }

bool PrivateMail(CommandCall& call) { return SelectPrivateMail(call) && Script_RunBool(call.session, "PM.VBB", false); }

bool NetMail(CommandCall& call) { return Script_RunBool(call.session, "NETMAIL.VBB", false); }

}  // namespace

bool Cmd_AreaFollows(CommandCall& call) {
    const ScriptToken next = Script_PeekToken(call.source).kind;
    return next == ScriptToken::Slash || next == ScriptToken::Star || next == ScriptToken::Hash;
}

bool Cmd_SelectArea(CommandCall& call) {
    return Script_NextToken(call.source).kind == ScriptToken::Slash ? SelectByName(call) : SelectByNumber(call);
}

bool Cmd_EnterArea(CommandCall& call) {
    if (call.session.area().type == AreaType::Menu) return ShowTree(call, CurrentNode(call));
    return Script_RunStr(call.session, "BRETT.VBB", {}) == "OK";
}

void Cmd_AddAreaCommands(BuiltInTable& table) {
    table.Add({260}, {GoToArea});
    table.Add({265}, {SelectArea});
    table.Add({290}, {PrivateMail});
    table.Add({300}, {NetMail});
    table.Add({640}, {ShowTreeAround});
}

}  // namespace vlm
