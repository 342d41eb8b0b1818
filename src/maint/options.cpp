/*
 * Turns the words of the command line into one UtilOptions. Each word is put into capitals and
 * offered to three readers in turn, for jobs, file lists and messages, and a reader changes a
 * field only where the word matches its option. A word that matches nothing has no effect except
 * that it appears in the command text for the log. Paths are completed after the last word has
 * been read. The help is printed from ranges of numbered texts.
 */
#include "maint/options.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/startup/arg_list.h"
#include "foundation/startup/startup.h"
#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/drives.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kBadCdNumberText = TextId{31198};

// Taken from the shared list, so that the option masked here for the log is the one that main
// hides in the process's arguments.
constexpr std::string_view kAccessWordOption = kSecretUtilOptions[0];
constexpr int kLongestPath = 80;
constexpr int kLongestAreaName = 64;
constexpr int kLongestUserName = 40;
constexpr int kHighestCdNumber = 255;

// One argument. Each operation changes its target only if the argument is that option.
class Argument {
public:
    explicit Argument(std::string_view text) : text_(text) {}

    // The text behind the prefix, cut to `longest` characters. Nothing means that this is another
    // option, whereas an option without a value gives an empty string: "/NAME:" alone empties its
    // target.
    std::optional<std::string> Value(std::string_view prefix, int longest) const {
        if (!text_.starts_with(prefix)) return std::nullopt;
        return Str_Left(text_.substr(prefix.size()), longest);
    }

    // Compares the whole argument, so "/NEW" is not set by a longer word that begins with it. A
    // `setting` of false serves the options that turn something off.
    void Switch(std::string_view option, bool& target, bool setting = true) const {
        if (text_ == option) target = setting;
    }

    // Overwrites the target, so when an option is repeated, the last one counts.
    template <typename Target>
    void Text(std::string_view prefix, int longest, Target& target) const {
        if (const auto value = Value(prefix, longest)) target = *value;
    }

    // The text is cut to `digits` characters before it is converted: with 2 digits, "/LEVEL:123"
    // gives 12.
    void Number(std::string_view prefix, int digits, std::int32_t& target) const {
        if (const auto value = Value(prefix, digits)) target = Str_TextToLong(*value);
    }

    // Puts the value into the list instead of replacing what is there, so the option can be given
    // repeatedly.
    void Item(std::string_view prefix, StrColl& list) const {
        if (const auto value = Value(prefix, kMaxText)) list.Put(*value);
    }

    // Takes four characters although the highest number has three, so that a number too large is
    // noticed and not shortened to a valid one: "/CD:1000" is read as 1000 and refused, where
    // three characters would have given 100. A refused number sets the target to 0, which means
    // none, even if an earlier option had set it.
    void CdNumber(std::string_view prefix, int& target) const {
        const auto value = Value(prefix, 4);
        if (!value) return;
        target = Str_TextToLong(*value);
        if (target >= 0 && target <= kHighestCdNumber) return;
        target = 0;
        Log_ShowLine(Lang_SysText(kBadCdNumberText).append(text_));
    }

private:
    std::string_view text_;
};

// Several options have a short form that writes the same field. The order of the lines does not
// matter for similar names, because the colon belongs to the prefix: "/CD:" does not match
// "/CDDEL:5".
void ReadJobOption(const Argument& argument, UtilOptions& options) {
    argument.Switch("/CDCHECK", options.checkCds);
    argument.Switch("/CDEVER", options.forceCdState);
    argument.CdNumber("/CDDEL:", options.cdToDelete);
    argument.CdNumber("/CDACTIVE:", options.cdToActivate);
    argument.CdNumber("/CA:", options.cdToActivate);
    argument.CdNumber("/CDDEACTIVE:", options.cdToDeactivate);
    argument.CdNumber("/CD:", options.cdToDeactivate);
    argument.Switch("/BUILDFILEDUPE", options.rebuildDupes);
    argument.Switch("/BF", options.rebuildDupes);
    argument.Switch("/CHECKHOLD", options.checkHold);
    argument.Switch("/CH", options.checkHold);
    argument.Switch("/HOLDON", options.holdOn);
    argument.Switch("/HOLDOFF", options.holdOff);
    argument.Text("/HOLDSYS:", 8, options.holdSystem);
    argument.Text("/FILESEARCH:", kLongestPath, options.searchList);
    argument.Text("/TIC:", kLongestPath, options.ticDirectory);
}

void ReadListOption(const Argument& argument, FileListOptions& list) {
    argument.Text("/FLST:", kLongestPath, list.listFile);
    argument.Text("/NAME:", kLongestAreaName, list.areas.first);
    // Sets the same field as "/NAME:". Together with "/TOBRT:" it gives the first and the last
    // area of a range.
    argument.Text("/FROMBRT:", kLongestAreaName, list.areas.first);
    argument.Text("/TOBRT:", kLongestAreaName, list.areas.last);
    argument.Text("/FILE:", kLongestPath, list.areas.listFile);
    argument.Switch("/USENR", list.byNumber);
    // Only the first mask can be set from the command line.
    if (const auto flags = argument.Value("/FLAG:", 32)) list.masks.front() = Flags_FromText(*flags);
    argument.Number("/LEVEL:", 2, list.level);
    argument.Number("/DAYS:", 6, list.days);
    argument.Switch("/NEW", list.newOnly);
    // Like "/NOCD" and "/NONORMAL" below, this one clears its field when it is given.
    argument.Switch("/NOSTAT", list.statistics, false);
    argument.Switch("/ASCII", list.ascii);
    argument.Switch("/EXTDESC", list.wholeDescriptions);
    argument.Switch("/NOCD", list.cdAreas, false);
    argument.Switch("/NONORMAL", list.otherAreas, false);
    argument.Switch("/ACTIVECD", list.activeCdsOnly);
}

void ReadMessageOption(const Argument& argument, MessageOptions& message) {
    argument.Text("/FROM:", kLongestUserName, message.sender);
    argument.Item("/TO:", message.targets);
    argument.Text("/TOSPEC:", kLongestUserName, message.userPattern);
    argument.Item("/DIN:", message.discussionAreas);
    argument.Text("/SUBJ:", kMaxText, message.subject);
    argument.Text("/ST:", kMaxText, message.keywords);
    argument.Text("/ZU:", kMaxText, message.summary);
    argument.Text("/KOM:", kLongestPath, message.commentFile);
    argument.Text("/FILENAME:", 12, message.fileName);
    argument.Text("/FILEPATH:", kLongestPath, message.dataFile);
    argument.Text(kAccessWordOption, 20, message.accessWord);
    if (const auto cost = argument.Value("/COST:", 10)) message.cost = Str_TextToFixed(*cost);
    argument.Number("/PRIO:", 9, message.priority);
    argument.Switch("/BIN", message.binary);
    argument.Switch("/EB", message.receiptRequest);
    argument.Switch("/FREE", message.free);
    argument.Switch("/NOTIME", message.noTime);
}

// An empty path stays empty, so that an option that was not given does not turn into a directory.
void MakeAbsolute(std::string& path) {
    if (!path.empty()) path = platform::FullPath(path);
}

}  // namespace

// The command text starts with the program's path and grows with each word, so it shows the words
// as they were understood, including those that a response file supplied.
UtilOptions Util_ReadOptions(std::vector<std::string> arguments) {
    UtilOptions options{.commandText = platform::ProgramPath()};
    for (ArgList list(std::move(arguments)); list.More();) {
        // The whole word is put into capitals, its value included, so option names may be typed in
        // either case, and an access word "abc" arrives as "ABC".
        const std::string text = Str_Upper(list.Next());
        // "/PWD:ABC" is recorded as "/PWD:***". Masking word by word also covers an access word
        // that comes from a response file.
        options.commandText +=
            ' ' + (text.starts_with(kAccessWordOption) ? std::string(kAccessWordOption) + "***" : text);
        const Argument argument(text);
        ReadJobOption(argument, options);
        ReadListOption(argument, options.fileList);
        ReadMessageOption(argument, options.message);
    }
    // Cut only after the loop, when each access word has long been replaced, so the cut cannot
    // expose part of one.
    options.commandText = Str_Left(options.commandText, kMaxText);
    MakeAbsolute(options.fileList.listFile);
    MakeAbsolute(options.message.dataFile);
    MakeAbsolute(options.ticDirectory);
    // TicImport puts file names directly behind the directory and therefore needs the final
    // backslash.
    if (!options.ticDirectory.empty() && !options.ticDirectory.ends_with('\\')) options.ticDirectory += '\\';
    return options;
}

void Util_ShowHelp() {
    // Each pair is the first and the last text of a paragraph, and a pair of equal numbers is a
    // paragraph of one text. The loop below puts an empty line after each.
    constexpr std::pair<TextId, TextId> kParagraphs[] = {
        {TextId{31018}, TextId{31030}}, {TextId{31033}, TextId{31033}}, {TextId{31036}, TextId{31036}},
        {TextId{31039}, TextId{31039}}, {TextId{31042}, TextId{31075}}, {TextId{31078}, TextId{31093}},
        {TextId{31096}, TextId{31096}}, {TextId{31099}, TextId{31099}}, {TextId{31102}, TextId{31102}},
        {TextId{31105}, TextId{31105}}, {TextId{31108}, TextId{31108}}, {TextId{31111}, TextId{31159}},
        {TextId{31162}, TextId{31177}},
    };
    Init_ShowHelp();
    for (const auto& [first, last] : kParagraphs) {
        Init_ShowTexts(first, last);
        Init_ShowLine();
    }
}

}  // namespace vlm
