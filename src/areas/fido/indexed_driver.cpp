#include "areas/fido/indexed_driver.h"

#include <algorithm>
#include <utility>

namespace vlm {

void IndexedDriver::Close() {
    MsgDriver::Close();
    files_.clear();
    lockDepth_ = 0;
}

MsgStatus IndexedDriver::OpenFiles(std::span<const std::string> names) {
    std::vector<platform::File> files;
    for (const std::string& name : names) {
        auto opened = MsgFile_Reset(name);
        if (!opened) return StatusOf(opened.error());
        files.push_back(std::move(*opened));
    }
    files_ = std::move(files);
    lockDepth_ = 0;
    return MsgStatus::Ok;
}

MsgStatus IndexedDriver::CreateFiles(std::span<const std::string> names, std::span<const char> header) const {
    auto first = MsgFile_Reset(names.front(), platform::OpenMode::OpenOrCreate);
    if (!first) return StatusOf(first.error());
    if (first->Size() > 0) return MsgStatus::Ok;
    if (Failed(MsgFile_LockRegion(*first, lockByte_, 1))) return MsgStatus::LockRefused;
    if (first->Size() > 0) return MsgStatus::Ok;

    MsgFileChange change;
    for (const std::string& name : names.subspan(1)) change.Note(MsgFile_WriteAt(name, {}, 0));
    change.Write(*first, 0, header);
    return change.Commit();
}

bool IndexedDriver::ReopenFiles() {
    std::vector<std::string> names;
    for (const platform::File& old : files_) names.push_back(old.path());
    return !Failed(OpenFiles(names));
}

bool IndexedDriver::BeginChange() {
    if (locked()) {
        ++lockDepth_;
        return true;
    }
    if (!TakeLockByte()) return false;
    // A tosser's pack puts new files in the place of the old ones, where a message would be lost.
    const bool replaced = std::ranges::any_of(files_, &platform::File::IsStale);
    if (replaced) {
        static_cast<void>(MsgFile_UnlockRegion(file(0), lockByte_, 1));
        if (!ReopenFiles() || !TakeLockByte()) return false;
    }
    lockDepth_ = 1;
    if (Failed(ReadBaseHeader(replaced)) || Failed(FinishInterruptedChange())) EndChange();
    return locked();
}

bool IndexedDriver::Unlock() {
    return locked() && (--lockDepth_ > 0 || !Failed(MsgFile_UnlockRegion(file(0), lockByte_, 1)));
}

}  // namespace vlm
