/*
 * Turns the rest of a command line into call.params. Cmd_ParseParams loops over the line: a word
 * with a slash and a colon goes through the kKeywords table to its reader, and other words go to
 * ApplyWord as the all flag, the switch or a free word. Each step takes its text off the shared
 * call.source, which is what moves the loop on, and the first refusal ends it. The readers write
 * straight into call.params and some build on what earlier keywords left there, so the order on
 * the line can matter. Cmd_ParseRecipients reads the same source through the script scanner
 * instead.
 */
#include "session/commands/params.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "areas/address.h"
#include "comm/terminal/choice_menu.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/commands/command_call.h"

namespace vlm {
namespace {

constexpr auto kKindTitle = TextId{23200};
constexpr auto kTooManyWords = TextId{24575};
constexpr auto kBadKeyword = TextId{24576};
constexpr auto kBadKind = TextId{24577};
constexpr auto kBadKeyNumber = TextId{24578};
constexpr auto kBadKeyWord = TextId{24579};

constexpr int kMaxWord = 40;

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::ranges::find(words, word) != words.end();
}

bool ReadDate(CommandCall& call, const std::string& value) {
    Seconds& time = call.params.time;
    // LASTNEWS and LASTLOG replace the whole moment, so a /T: before them is lost, while one after
    // them changes just the time of day.
    if (value == "LASTNEWS") {
        time = call.session.user().newSince;
    } else if (value == "LASTLOG") {
        time = call.session.record().previousLogin;
    } else {
        // Keeps the time of day already set, so /D: and /T: may come in either order.
        time = Date_TextToSecs(value, Date_SecsToTimeText(time));
    }
    return true;
}

bool ReadTime(CommandCall& call, const std::string& value) {
    // The mirror of ReadDate: the date part stays and the time of day is replaced.
    call.params.time = Date_TextToSecs(Date_SecsToDateText(call.params.time), value);
    return true;
}

bool ReadMinimum(CommandCall& call, const std::string& value) {
    call.params.minimum = Str_TextToLong(value);
    // Keeps minimum <= maximum. As maximum starts at 0, /MIN:50 alone gives 50 to 50.
    call.params.maximum = std::max(call.params.minimum, call.params.maximum);
    return true;
}

bool ReadMaximum(CommandCall& call, const std::string& value) {
    call.params.maximum = Str_TextToLong(value);
    // The later keyword wins a conflict: /MIN:50 /MAX:20 ends as 20 to 20.
    call.params.minimum = std::min(call.params.minimum, call.params.maximum);
    return true;
}

bool ReadKey(CommandCall& call, const std::string& value) {
    // The key can be given as a word or as its number. The words are compared exactly, so they
    // must arrive in upper case.
    const bool first = IsOneOf(value, {"TREE", "NAME", "USER"}) || Str_TextToLong(value) == 1;
    const bool second = IsOneOf(value, {"NUM", "REAL", "HANDLE"}) || Str_TextToLong(value) == 2;
    // The refusal fits the kind of input: 7 gets the message for numbers, FOO the one for words.
    if (!first && !second) return Cmd_Refuse(Str_AllDigits(value) ? kBadKeyNumber : kBadKeyWord);
    call.params.key = first ? 1 : 2;
    return true;
}

// The first five are in the order of the menu.
constexpr std::pair<std::string_view, AreaFilter> kKinds[] = {
    {"ALL", AreaFilter::Any},   {"TEXT", AreaFilter::Messages},
    {"BIN", AreaFilter::Files}, {"NET", FilterFor(AreaType::ZConnect)},
    {"FIDO", AreaFilter::Fido}, {"MENU", FilterFor(AreaType::Menu)},
};

bool ReadKind(CommandCall& call, const std::string& value) {
    for (const auto& [word, kind] : kKinds) {
        if (value != word) continue;
        call.params.kind = kind;
        return true;
    }
    return Cmd_Refuse(kBadKind);
}

bool AskKind(CommandCall& call) {
    const KeyCode choice = Choice_Ask(
        call.terminal(), {.title = kKindTitle,
                          .items = {TextId{23201}, TextId{23202}, TextId{23203}, TextId{23204}, TextId{23205}},
                          .row = call.row()});
    // Escape leaves the kind empty and makes Cmd_ParseParams return false, with no refusal set
    // here.
    if (choice == kKeyEsc) return false;
    // The distance from the first choice key is the index in kKinds, so the items above must keep
    // the order of that table. With five items the last index is 4, and MENU can be had only by
    // keyword.
    call.params.kind = kKinds[choice - kKeyFirstChoice].second;
    return true;
}

// Field and length are template arguments so that each instance is a plain function that fits
// Keyword::read. Longer text is cut, not refused.
template <std::string CommandParams::*Field, int Length>
bool ReadText(CommandCall& call, const std::string& value) {
    call.params.*Field = Str_Left(value, Length);
    return true;
}

bool ReadEntries(CommandCall& call, const std::string& value) {
    call.params.entries = Str_TextToLong(value);
    return true;
}

bool ReadCost(CommandCall& call, const std::string& value) {
    call.params.cost = Str_TextToFixed(value);
    return true;
}

template <int CommandParams::*Field>
bool ReadRow(CommandCall& call, const std::string& value) {
    // Only the first two characters count, and negative numbers become 0: 125 is read as 12, -5 as
    // 0. A windowDepth of 0 is later replaced by the caller's rows.
    call.params.*Field = std::max(Str_TextToLong(Str_Left(value, 2)), 0);
    return true;
}

bool ReadUser(CommandCall& call, const std::string& value) {
    call.params.user = Str_Left(value, kMaxWord);
    // An unquoted value ends at the first blank, so a caret can stand for it: /USER:ANNA^BERG
    // gives "ANNA BERG". One caret is replaced, no more.
    if (const auto caret = Str_Search(call.params.user, "^")) call.params.user[*caret] = ' ';
    return true;
}

bool ReadMode(CommandCall& call, const std::string& value) {
    // Any other value is accepted and leaves allAtOnce as it was, which is empty if no /MODE: came
    // before.
    if (IsOneOf(value, {"SINGLE", "S"})) call.params.allAtOnce = false;
    if (IsOneOf(value, {"ALL", "A"})) call.params.allAtOnce = true;
    return true;
}

struct Keyword {
    // All spellings, separated by blanks, each with its slash and colon. ApplyKeyword looks for
    // the typed name as a part of this text; as that name starts with a slash, ends with its first
    // colon and holds no blank, it can match only a whole spelling.
    std::string_view names;
    KeywordSet set;
    bool (*read)(CommandCall& call, const std::string& value);
};

// No spelling stands in two rows, so their order is free. kAll, kSwitch and kWords have no row
// because ApplyWord handles them.
constexpr Keyword kKeywords[] = {
    {"/F: /FILE:", keyword::kFile, ReadText<&CommandParams::fileMask, 12>},
    {"/D: /DATE: /DATUM:", keyword::kDate, ReadDate},
    {"/T: /TIME: /ZEIT:", keyword::kTime, ReadTime},
    {"/MIN:", keyword::kMin, ReadMinimum},
    {"/MAX:", keyword::kMax, ReadMaximum},
    {"/K: /KEY:", keyword::kKey, ReadKey},
    {"/A: /ART:", keyword::kKind, ReadKind},
    {"/E: /ENTRYS:", keyword::kEntries, ReadEntries},
    {"/S: /SUBJ:", keyword::kSubject, ReadText<&CommandParams::subject, 40>},
    {"/SYS:", keyword::kSystem, ReadText<&CommandParams::system, 8>},
    {"/C: /COST: /KOSTEN:", keyword::kCost, ReadCost},
    {"/WD:", keyword::kWindow, ReadRow<&CommandParams::windowDepth>},
    {"/WU:", keyword::kWindow, ReadRow<&CommandParams::windowTop>},
    {"/USER:", keyword::kUser, ReadUser},
    {"/PWD:", keyword::kPassword, ReadText<&CommandParams::password, 20>},
    {"/MODE:", keyword::kMode, ReadMode},
};

void SkipBlanks(ScriptTextSource& source) {
    while (source.PeekChar() == ' ' || source.PeekChar() == '\t') source.GetChar();
}

// Without a blank, find_first_of gives npos and substr returns the whole text.
std::string_view UpToBlank(std::string_view text) { return text.substr(0, text.find_first_of(" \t")); }

// Takes "/NAME:" off the line, if that comes next.
std::optional<std::string> TakeKeyword(ScriptTextSource& source) {
    SkipBlanks(source);
    const std::string_view word = UpToBlank(source.rest());
    const auto colon = word.find(':');
    // A word such as /ALL has no colon and stays on the line for Cmd_ReadWord; only the blanks
    // before it are gone.
    if (!word.starts_with('/') || colon == std::string_view::npos) return std::nullopt;
    // Stops right behind the colon: for /USER:ANNA the colon is at 5, the position moves by 6 and
    // ANNA comes next.
    source.Seek(source.position() + colon + 1);
    return std::string(word.substr(0, colon + 1));
}

bool ApplyKeyword(CommandCall& call, const std::string& name, KeywordSet allowed) {
    for (const Keyword& known : kKeywords) {
        // A keyword that exists but is not allowed for this command is refused just like an
        // unknown one.
        if ((known.set & allowed) && Str_Contains(known.names, name)) {
            // Cmd_ReadWord skips blanks, so the value may stand apart from the colon. At the end
            // of the line the reader gets an empty text.
            return known.read(call, Cmd_ReadWord(call.source).value_or(""));
        }
    }
    return Cmd_Refuse(kBadKeyword, name);
}

bool ApplyWord(CommandParams& params, const std::string& word, const ParamRules& rules) {
    if (word == "/A" || word == "/ALL") {
        params.all = true;
        // Where kAll is not allowed, the word is refused and not taken as a free word.
        return (rules.keywords & keyword::kAll) || Cmd_Refuse(kBadKeyword, word);
    }
    const bool on = IsOneOf(word, {"+", "ON", "AN"});
    if ((rules.keywords & keyword::kSwitch) && (on || IsOneOf(word, {"-", "OFF", "AUS"}))) {
        // The first switch word wins: after ON, a later OFF changes nothing.
        params.on = params.on.value_or(on);
    } else if (rules.keywords & keyword::kWords) {
        // Checked before the word is added, so words never grows beyond maxWords.
        if (params.words.size() >= rules.maxWords) return Cmd_Refuse(kTooManyWords);
        params.words.push_back(Str_Left(word, kMaxWord));
    }
    return true;
}

// The characters up to the next blank or comma.
std::string RestOfWord(ScriptTextSource& source) {
    std::string rest;
    // The test against ' ' stops at control characters too.
    for (char ch = source.PeekChar(); ch > ' ' && ch != ','; ch = source.PeekChar()) rest += *source.GetChar();
    return rest;
}

}  // namespace

std::optional<std::string> Cmd_ReadWord(ScriptTextSource& source) {
    SkipBlanks(source);
    if (source.rest().empty()) return std::nullopt;
    // Quotes let a value hold blanks; the script scanner finds the closing one.
    if (source.PeekChar() == '"' || source.PeekChar() == '\'') return Script_NextToken(source).text;
    const std::string word(UpToBlank(source.rest()));
    source.Seek(source.position() + word.size());
    return word;
}

bool Cmd_ParseParams(CommandCall& call, const std::optional<ParamRules>& rules) {
    CommandParams& params = call.params;
    // The rules do not change in here: without them the loop is skipped, with them it ends by
    // break or return.
    while (rules) {
        // Keywords must be tried first, as Cmd_ReadWord would take /USER:ANNA as one free word.
        if (const auto name = TakeKeyword(call.source)) {
            if (!ApplyKeyword(call, *name, rules->keywords)) return false;
        } else if (const auto word = Cmd_ReadWord(call.source)) {
            if (!ApplyWord(params, *word, *rules)) return false;
        } else {
            break;
        }
    }
    if (params.windowDepth == 0) params.windowDepth = call.terminal().callerRows();
    // The question comes last, when the whole line has been accepted. After a true result with
    // kKind in the rules, params.kind is set, and commands may dereference it.
    return !rules || !(rules->keywords & keyword::kKind) || params.kind || AskKind(call);
}

StrColl Cmd_ParseRecipients(CommandCall& call) {
    StrColl recipients;
    for (;;) {
        ScannedToken token = Script_NextToken(call.source);
        const bool isArea = token.kind == ScriptToken::Slash;
        if (isArea) token = Script_NextToken(call.source);
        // A Fido address scans as a word that ends in its zone's ":" and the rest: "Joe@2:" and "999/1".
        const bool isFido =
            token.kind == ScriptToken::Name && token.text.ends_with(':') && Str_Contains(token.text, "@");
        if (isFido) token.text += RestOfWord(call.source);
        const bool isWord = token.kind == ScriptToken::Name && (isFido || !token.text.ends_with(':'));
        // The token that ends the list has already been taken off the source.
        if (!isWord && token.kind != ScriptToken::String) return recipients;
        const std::string target = isArea ? "/" + token.text : token.text;
        // A target that is neither is dropped without a message, and reading goes on.
        if (Addr_IsValid(target) || Addr_ParseFido(target)) recipients.Put(target);
    }
}

}  // namespace vlm
