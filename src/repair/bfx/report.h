#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "repair/bfx/header.h"
#include "repair/bfx/options.h"

namespace vlm::repair {

inline constexpr const char* kBfxLogFile = "BFX.LOG";

struct BfxCounts {
    long messages = 0;
    long faulty = 0;
    long warnings = 0;
    long headerless = 0;
};

// What bfx tells the screen and its log. Its own texts come in UTF-8.
class BfxReport {
public:
    BfxReport(const BfxOptions& options, std::ostream& screen, bool onTerminal);

    // Without repair, a report only says what would be done.
    std::string Would(std::string_view verb = "würde ") const { return std::string(options_.repair ? "" : verb); }

    // The first report after this shows the message id.
    void BeginMessage(const BfxHeader& header) { messageId_ = header.messageId; }
    void Bfx_Report(const std::string& text);
    void Bfx_Warn(const std::string& text);
    void Bfx_ShowLine(const HeaderLine& line);
    void ShowProgress(std::int64_t offset, std::int64_t size);
    void ClearProgress();

    void OpenLog();
    void CloseLog();
    void Bfx_Statistics();
    void Bfx_Fatal(const std::string& text);

    BfxCounts counts;

private:
    void PrintReport(std::string_view text);
    void PrintLine(const std::string& line);
    void Log(const std::string& text);

    const BfxOptions& options_;
    std::ostream& screen_;
    bool onTerminal_;
    std::optional<Sink> log_;
    std::string messageId_;
    std::int64_t shownPercentage_ = -1;
};

std::string Bfx_DosErrorText(const IoFailure& failure);

}  // namespace vlm::repair
