#include "repair/bfx/scan.h"

#include <utility>

#include "platform/process.h"
#include "repair/bfx/checks.h"

namespace vlm::repair {
namespace {

// Where the next message really begins: at `expected` if it can, else at the first header from `bodyStart` on.
std::int64_t NextStart(Source& source, std::int64_t bodyStart, std::int64_t expected, BfxHeader& next) {
    if (expected >= source.size()) return source.size();
    if (expected >= bodyStart && Bfx_ReadHeader(source, expected, kMandatoryKinds.size(), next)) {
        Bfx_SplitMerged(source, next);
        return expected;
    }
    return Bfx_FindNextHeader(source, bodyStart, next);
}

void Bfx_FitLength(BfxHeader& header, std::int64_t length, BfxReport& report) {
    if (length == header.length) return;
    report.Bfx_Report("Nachricht " + report.Would() + (length < header.length ? "gekürzt" : "vergrößert"));
    header.faulty = true;
    header.SetLength(length);
}

void Bfx_WriteMessage(const BfxHeader& header, Source& source, Sink& sink) {
    if (header.faulty) Bfx_WriteHeader(header, source, sink);
    sink.Copy(source, {header.faulty ? header.place.end : header.place.begin, header.place.end + header.length});
}

}  // namespace

void Bfx_Scan(Source& source, Sink* output, Sink* errorFile, const BfxOptions& options, BfxReport& report) {
    Sink* const forFaulty = errorFile != nullptr ? errorFile : options.dropFaulty ? nullptr : output;
    BfxHeader current;
    BfxHeader next;
    std::int64_t start = NextStart(source, 0, 0, next);
    if (start > 0) {
        report.Bfx_Report("headerloser Text " + report.Would() + "entfernt");
        ++report.counts.headerless;
    }
    while (start < source.size()) {
        if (platform::TerminationPending()) throw BfxFatal{"Abbruch"};
        report.ShowProgress(start, source.size());
        ++report.counts.messages;
        std::swap(current, next);
        report.BeginMessage(current);
        do {
            Bfx_CheckMessage(current, options, report);
        } while (options.repair && Bfx_CloseUp(source, current));

        start = NextStart(source, current.place.end, current.place.end + current.length, next);
        Bfx_FitLength(current, start - current.place.end, report);
        if (current.faulty) ++report.counts.faulty;
        if (Sink* const sink = current.faulty ? forFaulty : output) Bfx_WriteMessage(current, source, *sink);
    }
    report.ClearProgress();
}

}  // namespace vlm::repair
