#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "areas/fido/msg_driver.h"

namespace vlm {

// A format whose base is a few files that stay open. One byte of the first is the lock, which all programs that
// know the format respect. Every change is in the files when its operation ends, not only at Unlock.
class IndexedDriver : public MsgDriver {
public:
    void Close() override;
    // Locks nest.
    [[nodiscard]] bool Lock() override { return BeginChange(); }
    bool Unlock() override;

protected:
    IndexedDriver(const MsgFormat& format, std::int64_t lockByte) : MsgDriver(format), lockByte_(lockByte) {}

    // All of them or none.
    MsgStatus OpenFiles(std::span<const std::string> names);
    // Makes the missing ones and, while the first is still empty, gives it `header`. That comes last, so a base
    // whose first file has a size is complete.
    MsgStatus CreateFiles(std::span<const std::string> names, std::span<const char> header) const;
    // A closed file while the base is closed.
    platform::File& file(std::size_t index) { return index < files_.size() ? files_[index] : noFile_; }
    bool isOpen() const { return !files_.empty(); }
    bool locked() const { return lockDepth_ > 0; }

    // Reads the base's own header afresh. `newFiles` voids all that is known of the base.
    virtual MsgStatus ReadBaseHeader(bool newFiles) = 0;
    // Runs whenever the lock is taken: puts right what a writer that was killed has left half done.
    virtual MsgStatus FinishInterruptedChange() { return MsgStatus::Ok; }

    [[nodiscard]] bool BeginChange() final;
    void EndChange() final { IndexedDriver::Unlock(); }

private:
    bool TakeLockByte() { return !Failed(MsgFile_LockRegion(file(0), lockByte_, 1)); }
    bool ReopenFiles();

    std::int64_t lockByte_;
    std::vector<platform::File> files_;
    platform::File noFile_;
    int lockDepth_ = 0;
};

}  // namespace vlm
