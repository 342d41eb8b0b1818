// The help file and its window. In the file a line ".12: Title" begins the topic of context 12, and each
// line after it is a paragraph.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "setup/ui/controls.h"

namespace vlm {

struct HelpTopic {
    std::string title;
    std::string text;
};
using HelpTopics = std::map<int, HelpTopic>;

class HelpWindow : public ui::Window {
public:
    static constexpr int kIndex = 99;      // the list of all topics
    static constexpr int kOnHelp = 20001;  // the window's own context

    // Null, after a message, when the help file cannot be read.
    static std::unique_ptr<HelpWindow> Open(ui::Application& app, int context);

    // A context without a topic gives the index.
    void Show(int context);
    int context() const { return context_; }

    void Draw(const ui::Canvas& canvas, bool focused) const override;
    bool Handle(const ui::Event& event) override;

protected:
    void Layout() override;
    std::string Footer() const override;

private:
    HelpWindow(ui::Application& app, HelpTopics topics);

    HelpTopics topics_;
    int context_ = kIndex;
    std::vector<std::string> lines_;
    ui::ListPosition position_;
};

}  // namespace vlm
