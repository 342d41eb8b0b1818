#pragma once

#include <functional>
#include <optional>
#include <string>

#include "repair/bfx/options.h"
#include "repair/buffer_files.h"

namespace vlm::repair {

// Throws BfxFatal for names that cannot be used, or whose use would destroy the source. A target
// that is the source is dropped.
void Bfx_CheckFiles(BfxOptions& options);

// The files of one run. An output that was not finished is deleted with it.
class BfxFiles {
public:
    BfxFiles() = default;
    BfxFiles(const BfxFiles&) = delete;
    BfxFiles& operator=(const BfxFiles&) = delete;
    ~BfxFiles();

    // `openLog` runs once the source is open and before the error file is made.
    void Bfx_OpenFiles(const BfxOptions& options, const std::function<void()>& openLog);
    void Bfx_Finish(const BfxOptions& options);

    Source& source() { return *source_; }
    Sink* output() { return output_ ? &*output_ : nullptr; }
    Sink* errorFile() { return errorFile_ ? &*errorFile_ : nullptr; }

private:
    std::optional<Source> source_;
    std::optional<Sink> output_;
    std::optional<Sink> errorFile_;
    std::string unfinished_;
};

}  // namespace vlm::repair
