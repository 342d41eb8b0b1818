// The full-screen editor: a text to begin with, and the caller's keys. A whole call reaches it too seldom.
#include "boardui/editor/fs_editor.h"
#include "call.h"

namespace vlm::fuzz {
namespace {

// One Call serves all runs: it provides the session, while the keys of a run come in over a line
// made for that run.
class Editor final : public Target {
    static constexpr char kEndOfText = '\xFF';
    static constexpr std::size_t kEmulations = static_cast<std::size_t>(Emulation::Rip);  // all before RIP

    Inputs Seeds() override {
        const std::string words = "Some words that run on and on, until the line has to be broken somewhere near here";
        const std::string text = "> " + words + "\r\n\tTab\r\n" + std::string(30, '\n') + "Last" + kEndOfText;
        std::string fullText;
        for (int line = 0; line < 799; ++line) fullText += "\r\n";
        return {
            Choice(1) + kEndOfText + words + "\r\b\b\x1B[D\x1B[A\x07\x7Fover\t\x0E\x19\x1A",
            Choice(1) + text + "\x18\x0B" + "B\x18\x0BK\x03\x0B" + "C\x12\x0BV\x0BY\x0BH \x0BR\x0BQY",
            Choice(3) + text + "\x03\x03\x04\x04\r" + words + "\x12\x05\x13\x1B",
            Choice(1) + fullText + kEndOfText + "\r\r" + words + "\x0BS",
        };
    }

    void Run(std::string_view input) override {
        const auto emulation = static_cast<Emulation>(TakeChoice(input, kEmulations));
        // Without a 0xFF in the input, find gives npos and the whole rest becomes the text.
        const std::string_view text = input.substr(0, input.find(kEndOfText));
        const std::string file = "C:\\EDITED.TXT";
        PutFile(file, text);

        // The keys begin behind the 0xFF. For "ab\xFFk" the text has 2 characters and the keys
        // start at 3, giving "k". For "ab" alone the start would be 3 in a string of 2, where
        // substr throws, so min holds it at 2 and no keys are left.
        Line line(sandbox_.board(), std::string(input.substr(std::min(text.size() + 1, input.size()))));
        Terminal terminal(line, call_.session());
        terminal.SetEmulation(emulation);
        FsEditor(terminal, file, 20).Run();
    }

    Sandbox sandbox_;
    // Must stay below sandbox_: it is built from the sandbox, and has to close its session before
    // the sandbox goes.
    Call call_{sandbox_, "ANNA", {}};
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Editor>(); }

}  // namespace vlm::fuzz
