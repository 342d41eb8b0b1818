// line_driver UART|FOSSIL FILE: a terminal on the call that is up on COM1. It echoes keys, and shows
// the file for a "!".
#include <cstdlib>
#include <string>
#include <string_view>

#include "comm/modem/line_port.h"
#include "comm/terminal/terminal.h"
#include "comm/terminal/terminal_session.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/records/user_rec.h"

namespace vlm {
namespace {

// A session without limits: the time left is an hour at every call and never runs down, so only
// the end of the call stops the terminal.
class EndlessSession : public TerminalSession {
public:
    const UserRec& user() const override { return user_; }
    std::string currentMenu() const override { return {}; }
    std::int32_t SecsLeft() override { return 3600; }
    std::int32_t SecsOnClock() override { return 3600; }
    std::int32_t SessionCost() override { return 0; }
    void GrantTime(std::int32_t /*seconds*/) override {}
    void StopTime() override {}
    void ResumeTime() override {}
    void BeginCutWork(CutWorkRecord /*work*/) override {}
    void EndCutWork() override {}
    void PrepareResume() override {}
    std::int32_t pageCount() const override { return 0; }
    void CountPage() override {}
    bool PollNodeMessages(Terminal& /*terminal*/, int /*row*/) override { return false; }

private:
    UserRec user_;
};

int Serve(PortKind kind, std::string_view file) {
    Board board{.port = 1, .dataDir = "C:\\"};
    const ComPortRec settings{
        .speed = 38400, .kind = kind, .comNumber = 1, .stopBits = 1, .dataBits = 8, .rtsCts = true};
    LinePort line(board, 8192, false);
    // The port's settings are stored before the line opens, so that they are in place when it
    // does. A failure of either ends the program before any terminal exists.
    if (!DbFile_Write(board, settings, 1, board.port) || !line.Open()) return EXIT_FAILURE;

    EndlessSession session;
    Terminal terminal(line, session);
    while (terminal.Online()) {
        // Keys are cut to one byte, as the echo sends single characters.
        const auto key = static_cast<char>(terminal.ReadKey());
        // The "!" is echoed as well, after the file.
        if (key == '!') terminal.ShowFile(file);
        terminal.Write({&key, 1});
    }
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace vlm

int main(int argc, char** argv) {
    if (argc != 3) return EXIT_FAILURE;
    // Only the exact word "UART" selects the UART; any other first argument means FOSSIL.
    return vlm::Serve(std::string_view(argv[1]) == "UART" ? vlm::PortKind::Uart : vlm::PortKind::Fossil, argv[2]);
}
