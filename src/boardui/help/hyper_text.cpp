/*
 * Shows one help topic at a time between two rows of the terminal and follows its menu entries to
 * further topics. HyperText_Show opens the file; HelpViewer::HyperText then finds a topic, reads
 * its head for references and draws its text, turning the {...} forms into window items on the
 * way. An item's command is its number, which Run reads from the input line and uses to pick the
 * reference at the same place. The topic, its references and the entry count describe what is on
 * the screen and are reset for the next topic.
 */
#include "boardui/help/hyper_text.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "boardui/windows/menu_win.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/log/log.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextNoTopic = TextId{25150};
constexpr auto kTextNoFile = TextId{25151};

constexpr std::size_t kItemLimit = 60;
constexpr Byte kLinkReach = 80;
// Applies to references, not to the names in SIDE lines, so a topic that entries lead to needs a
// name within this length.
constexpr int kLongestTopicName = 63;
constexpr std::string_view kColorDigits = "0123456789ABCDEF";

void LogFault(const std::string& text) { Log_Write(text, 0, LogCategory::Bbs); }

bool IsKeyword(std::string_view line, std::string_view keyword) { return Str_EqualNoCase(Str_Trim(line), keyword); }

class HelpWindow final : public MenuWin {
public:
    HelpWindow(Terminal& terminal, int top, int bottom) : MenuWin(terminal, top, bottom, kItemLimit) {
        header_.ripButtons = true;
        header_.linkReach = kLinkReach;
    }

    // Only clears; the items are added by AddEntry while the text is being drawn.
    void Build(std::string_view path, int /*level*/) override { Clear(path); }

private:
    std::string ItemKey(const MenuItem& item) const override {
        return item.hotKey == kNoHotKey ? "" : std::string(1, static_cast<char>(item.hotKey));
    }
};

class HelpViewer {
public:
    HelpViewer(Terminal& terminal, int top, int bottom) : terminal_(terminal), window_(terminal, top, bottom) {}

    bool Open(std::string_view path) {
        return Dos_FileExists(path) && file_.Open(path, {.readOnly = true, .acceptBareLf = true});
    }
    bool HyperText(std::string_view topic);
    void Run();

private:
    bool SeekTopic();
    bool ReadHead();
    bool ShowText();
    void ShowLine(std::string_view line);
    std::size_t ApplyEscape(std::string_view text);
    std::size_t AddEntry(std::string_view text);
    void Put(std::string_view text);
    void LogMissing(const std::string& what) const {
        LogFault("HyperText: " + what + " by Topic: " + topic_ + " not found");
    }

    Terminal& terminal_;
    HelpWindow window_;
    CachedFile file_;
    std::map<std::string, std::int32_t> topics_;  // where the head of each begins
    std::int32_t indexedTo_ = 0;

    std::string topic_;
    std::vector<std::string> references_;
    int entries_ = 0;
    MenuPlace firstEntry_;
    int column_ = 1;
    int row_ = 1;
};

// Indexes the file only as far as needed. The scan resumes at indexedTo_, because showing a topic
// has moved the file position, and stops once topic_ is in the map. After a miss the file has been
// read to its end, so a later unknown name does not start again from the top.
bool HelpViewer::SeekTopic() {
    file_.C_Seek(indexedTo_);
    while (!topics_.contains(topic_)) {
        const auto line = file_.C_ReadLn();
        if (!line) return false;
        if (IsKeyword(*line, "@NEXTSIDE")) {
            const HeaderField side = Str_SplitHeader(file_.C_ReadLn().value_or(""), true);
            if (side.key != "SIDE") continue;
            // One side may carry several names, which then share the position after this line.
            // When a name occurs twice, emplace keeps the first place.
            for (const std::string& name : Str_Words(side.value)) topics_.emplace(name, file_.C_GetPos());
        }
        indexedTo_ = file_.C_GetPos();
    }
    file_.C_Seek(topics_[topic_]);
    return true;
}

bool HelpViewer::ReadHead() {
    while (const auto line = file_.C_ReadLn()) {
        if (IsKeyword(*line, "@BEGINTEXT")) return true;
        // Upper case makes the names fit the keys that HyperText looks up and the "@EXIT" that Run
        // compares with.
        const HeaderField field = Str_SplitHeader(Str_Upper(Str_Trim(*line)));
        if (field.key == "SIDECURSOR") window_.header().linear = false;
        if (field.key != "SIDEREFS") continue;
        for (const std::string& name : Str_Words(field.value)) references_.push_back(Str_Left(name, kLongestTopicName));
    }
    return false;
}

void HelpViewer::Put(std::string_view text) {
    // From column 1 this leaves kTerminalColumns - 1 characters, so the last column stays free.
    // Text below the window is not written, but the column still moves on.
    const std::string shown = Str_Left(text, kTerminalColumns - column_);
    if (!shown.empty() && row_ <= window_.header().bottom) terminal_.WriteAt(column_, row_, shown);
    column_ += static_cast<int>(shown.size());
}

// This and AddEntry give the number of characters that they have used; 0 when the form is malformed.
std::size_t HelpViewer::ApplyEscape(std::string_view text) {
    if (text.starts_with("\\!")) {
        terminal_.SetColor(kColorKeep, kColorKeep);
        return 2;
    }
    // A letter other than capital F or B gives 0 without a log line, and ShowLine then prints the
    // backslash as text.
    const bool foreground = text.starts_with("\\F");
    if (!foreground && !text.starts_with("\\B")) return 0;
    if (text.size() < 3 || kColorDigits.find(text[2]) == std::string_view::npos) {
        LogFault("HyperText: Illegal color by Topic: " + topic_);
        return 0;
    }
    const int color = Str_HexToLong(text.substr(2, 1));
    // \F4 sets the foreground to 4 and keeps the background; \B4 does the reverse.
    terminal_.SetColor(foreground ? color : kColorKeep, foreground ? kColorKeep : color);
    return 3;
}

std::size_t HelpViewer::AddEntry(std::string_view text) {
    const std::size_t end = text.find('}');
    if (end == std::string_view::npos) return 0;
    std::string label(text.substr(1, end - 1));
    // Set anew for each entry and before DrawItem, so that an entry without the mark does not
    // inherit the big button.
    window_.header().bigButtons = label.starts_with('!');
    if (window_.header().bigButtons) label.erase(0, 1);

    MenuItem item;
    item.hotKey = kNoHotKey;
    // For {!E~x~it} the label is E~x~it by now: mark is 1, the hot key becomes X and the label
    // ends as Exit. Testing mark itself first keeps npos from wrapping round in mark + 2.
    if (const auto mark = label.find('~'); mark < label.size() && mark + 2 < label.size() && label[mark + 2] == '~') {
        item.hotKey = static_cast<Byte>(Str_UpCaseChar(label[mark + 1]));
        // The later tilde goes first, so that mark still points at the earlier one.
        label.erase(mark + 2, 1).erase(mark, 1);
    }
    item.screen = {column_, row_};
    item.searchable = true;
    item.text = label;
    // Counted from 1 in order of appearance, which must be the order of the names in SIDEREFS.
    item.command = Str_LongToText(++entries_);
    item.highlightFirst = 1;
    item.highlightLast = static_cast<Byte>(item.text.size());

    // A linear topic places its entries one below the other in a single column, wherever they
    // stand in the text. With SIDECURSOR the place is the screen position.
    const MenuPlace place = window_.header().linear ? MenuPlace{entries_, 1} : item.screen;
    if (entries_ == 1) firstEntry_ = place;
    window_.AddLinked(place, item);
    terminal_.SaveColor();
    window_.DrawItem(place);
    terminal_.RestoreColor();
    column_ += item.highlightLast;
    return end + 1;
}

void HelpViewer::ShowLine(std::string_view line) {
    column_ = 1;
    while (!line.empty()) {
        std::size_t used = line.front() == '\\' ? ApplyEscape(line) : line.front() == '{' ? AddEntry(line) : 0;
        if (used == 0) {
            // Searching from 1 takes a malformed form as text and uses at least one character;
            // otherwise the loop would never end.
            used = std::min(line.find_first_of("\\{", 1), line.size());
            Put(line.substr(0, used));
        }
        line.remove_prefix(used);
    }
}

bool HelpViewer::ShowText() {
    entries_ = 0;
    for (row_ = window_.header().top; const auto line = file_.C_ReadLn(); ++row_) {
        if (IsKeyword(*line, "@ENDTEXT")) return true;
        ShowLine(*line);
    }
    return false;
}

bool HelpViewer::HyperText(std::string_view topic) {
    topic_ = Str_Upper(topic);
    window_.DropItems();
    // The default for a topic without SIDECURSOR; the topic before may have left it false.
    window_.header().linear = true;
    references_.clear();

    if (!SeekTopic()) {
        Inp_SetErrorMsg(kTextNoTopic, Log_Group(topic_));
        LogFault("HyperText: Topicname: " + topic_ + " not found");
        return false;
    }
    if (!ReadHead()) {
        LogMissing("\"@BeginText\"");
        return false;
    }
    // The window trusts a cleared screen to be empty still, which it is not after the first topic.
    terminal_.SetScreenCleared(false);
    window_.Build("", 1);
    // A missing end is only logged, as the text up to there is already on the screen.
    if (!ShowText()) LogMissing("\"@EndText\"");
    // Run returns only through an entry or the end of the session, so a topic without entries
    // would hold the caller.
    if (entries_ == 0) {
        LogMissing("Hotkey/Menuentry");
        return false;
    }
    window_.header().selected = firstEntry_;
    if (terminal_.rip() == nullptr) window_.Select(firstEntry_, true);
    return true;
}

void HelpViewer::Run() {
    while (!terminal_.sessionEnded()) {
        terminal_.SetInputLine("");
        do {
            terminal_.GetKey();
            window_.HandleKey();
        } while (terminal_.lastKey() != kKeyEnter && !terminal_.sessionEnded());

        const std::int32_t entry = Str_TextToLong(terminal_.inputLine());
        // Catches 0 and entries that have no reference: the topic stays, and the input line is
        // emptied for the next choice.
        if (entry < 1 || entry > std::ssize(references_)) continue;
        const std::string target = references_[static_cast<std::size_t>(entry) - 1];
        // A later topic that fails ends the viewer too, yet HyperText_Show still returns true,
        // because the first one was shown.
        if (target == "@EXIT" || !HyperText(target)) return;
    }
}

}  // namespace

bool HyperText_Show(Terminal& terminal, std::string_view helpFile, std::string_view startTopic, int topRow,
                    int bottomRow) {
    HelpViewer viewer(terminal, topRow, bottomRow > topRow ? bottomRow : terminal.callerRows());
    if (!viewer.Open(helpFile)) {
        Inp_SetErrorMsg(kTextNoFile, Log_Group(Dos_ExtractName(helpFile)));
        LogFault("Error open helpfile: " + std::string(helpFile));
        return false;
    }
    const bool shown = viewer.HyperText(startTopic.empty() ? "START" : startTopic);
    if (shown) viewer.Run();
    // Tells the code that runs next that its rows are gone; EntryList::Refresh, for one, starts
    // its list again on this flag.
    terminal.SetScreenCleared(true);
    terminal.SetInputLine("");
    return shown;
}

}  // namespace vlm
