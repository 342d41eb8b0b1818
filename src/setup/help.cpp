#include "setup/help.h"

#include <algorithm>
#include <iterator>

#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/util/strings.h"
#include "setup/helpers.h"
#include "setup/ui/application.h"
#include "setup/ui/dialogs.h"

namespace vlm {
namespace {

using namespace ui;

constexpr TextId kNoHelpFileText{36206};
constexpr TextId kBadHelpFileText{36209};
constexpr int kWidth = 72;
constexpr int kHeight = 19;
constexpr int kMargins = 3;

HelpTopics ReadTopics(TextReader& file) {
    HelpTopics topics;
    HelpTopic* topic = nullptr;
    while (const auto line = file.ReadLine()) {
        if (line->starts_with('.') && Str_Contains(*line, ":")) {
            topic = &topics[Str_LeadNumber(line->substr(1))];
            topic->title = Str_AfterColon(*line);
        } else if (topic != nullptr) {
            topic->text += *line + '\n';
        }
    }
    return topics;
}

}  // namespace

HelpWindow::HelpWindow(Application& app, HelpTopics topics)
    : Window(app, app.Centered(kWidth, kHeight), "Velmora Help"), topics_(std::move(topics)) {
    SetHelpContext(kOnHelp);
}

std::unique_ptr<HelpWindow> HelpWindow::Open(Application& app, int context) {
    const std::string path = ProgramFile("hlp");
    TextReader file = Dos_FileExists(path) ? OpenTextFile(path) : TextReader();
    HelpTopics topics = ReadTopics(file);
    if (topics.empty()) {
        ShowError(app, Lang_SysText(file ? kBadHelpFileText : kNoHelpFileText));
        return nullptr;
    }
    std::unique_ptr<HelpWindow> window(new HelpWindow(app, std::move(topics)));
    window->Show(context);
    return window;
}

void HelpWindow::Show(int context) {
    context_ = topics_.contains(context) ? context : kIndex;
    position_ = {};
    Layout();
}

void HelpWindow::Layout() {
    lines_.clear();
    if (context_ == kIndex) {
        for (const auto& [context, topic] : topics_) lines_.push_back(topic.title);
    } else {
        const HelpTopic& topic = topics_.at(context_);
        lines_ = WrapText(topic.title + "\n\n" + Str_TrimRight(topic.text), Inside().width - kMargins);
    }
}

std::string HelpWindow::Footer() const {
    return context_ == kIndex ? "~Enter~ Read  ~Esc~ Close" : "~Backspace~ Index  ~Esc~ Close";
}

void HelpWindow::Draw(const Canvas& canvas, bool focused) const {
    Window::Draw(canvas, focused);
    const Canvas area = canvas.In(scheme()).Part(Inside());
    const auto count = static_cast<int>(lines_.size());
    const bool isIndex = context_ == kIndex;
    for (int line = position_.top, y = 0; line < count && y < area.height(); ++line, ++y) {
        const bool selected = isIndex && line == position_.selected;
        const Role role = selected ? Role::Selected : !isIndex && line == 0 ? Role::Accent : Role::Text;
        area.Text({0, y}, Str_PadRight(' ' + lines_[line], area.width()), area.Color(role));
        if (selected && focused) area.SetCursor({0, y}, false);
    }
    area.ScrollBar(position_.selected, count - (isIndex ? 1 : area.height()));
}

bool HelpWindow::Handle(const Event& event) {
    if (event.key == key::kBackspace) {
        Show(kIndex);
        return true;
    }
    if (event.IsMouse()) Window::Handle(event);
    if (event.kind != Event::Kind::Wheel && event.IsMouse() && !Inside().Contains(event.at)) return true;

    const auto count = static_cast<int>(lines_.size());
    const Event inner = event.Within(Inside());
    if (context_ != kIndex) {
        const int last = std::max(count - Inside().height, 0);
        const auto step = ScrollStep(inner, Inside());
        const int top = ScrollTarget(inner, Inside(), last).value_or(position_.top + step.value_or(0));
        position_.top = position_.selected = std::clamp(top, 0, last);
        return step || event.IsMouse() || Window::Handle(event);
    }
    const bool moved = position_.Handle(inner, count, Inside());
    if (event.key != key::kEnter && !event.doubleClick) return moved || event.IsMouse() || Window::Handle(event);
    Show(std::next(topics_.begin(), position_.selected)->first);
    return true;
}

}  // namespace vlm
