// Random access to a shared file through one cache window, with lines of text and scrambling on top.
// Other ports see what was written only after a flush; their changes are seen after C_DropCache and
// C_UpdateSize.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/io/scrambler.h"
#include "foundation/io/shared_file.h"

namespace vlm {

struct CachedFileOptions {
    std::size_t maxLine = 255;     // 0: 65520
    std::size_t cacheSize = 4096;  // at most 65000
    bool lockOnWrite = false;      // each block is written under a lock of the file
    bool truncate = false;         // starts with an empty file
    bool readOnly = false;
    bool acceptBareLf = false;  // for files that the sysop edits: a line may end in LF alone
};

class CachedFile {
public:
    CachedFile() = default;
    CachedFile(CachedFile&&) noexcept = default;
    CachedFile& operator=(CachedFile&& other) noexcept;
    ~CachedFile();

    // A missing file is made, also with readOnly: ask Dos_FileExists first where that is not wanted.
    [[nodiscard]] bool Open(std::string_view name, const CachedFileOptions& options = {});

    // False if data could not be written back.
    bool C_Close();

    bool isOpen() const { return static_cast<bool>(file_); }
    const std::string& name() const { return file_.name(); }

    // The number of bytes read, fewer than asked only at the end of the file. Nothing after a failure
    // and for a position outside the file. Reads and writes leave the position behind their bytes.
    [[nodiscard]] std::optional<std::size_t> C_Read(std::span<char> buffer, std::int64_t position);

    // Whether the whole buffer could be filled.
    [[nodiscard]] bool ReadExactly(std::span<char> buffer, std::int64_t position);

    [[nodiscard]] bool C_Write(std::span<const char> bytes, std::int64_t position);

    // After a failure the data stays in the cache.
    [[nodiscard]] bool C_Flush();
    bool C_DropCache();

    // Loads the window for a position.
    [[nodiscard]] bool C_ReadCache(std::int64_t position);

    // A negative position is ignored.
    void C_Seek(std::int64_t position);
    std::int32_t C_GetPos() const { return static_cast<std::int32_t>(position_); }
    bool C_Eof() const { return position_ >= size_; }

    // The size at opening, with this object's own writes; C_UpdateSize asks for the present one.
    std::int32_t C_FileSize() const { return static_cast<std::int32_t>(size_); }
    std::int32_t C_UpdateSize();

    // Leaves the position at 0.
    [[nodiscard]] bool C_Truncate(std::int64_t position);

    // The lock on the first byte, by which writers keep each other out. Unlocking flushes first.
    [[nodiscard]] bool C_Lock();
    void C_Unlock();

    void C_SetMaxLine(std::size_t length);
    std::size_t C_GetMaxLine() const { return maxLine_; }

    // One or two characters; CR LF at first.
    void C_SetLineEnd(std::string_view terminator);

    // Centres the window on the position asked for, which suits reading backwards.
    void C_SetCenterRead(bool on) { centerRead_ = on; }

    void C_SetScrambleKey(bool on, std::string_view keyText);

    // The next line without its end; nothing at the end of the file. What exceeds the maximum line
    // length, and for C_ReadLn 253 characters, is skipped.
    [[nodiscard]] std::optional<std::string> C_ReadLn();
    [[nodiscard]] std::optional<std::string> C_ReadLnZ();

    // At the current position. C_WriteLn cuts the text as C_ReadLn does, C_WriteLnZ writes all of it.
    [[nodiscard]] bool C_WriteLn(std::string_view text, bool withLineEnd = true);
    [[nodiscard]] bool C_WriteLnZ(std::string_view text);

    // Copy to the current position. A missing file counts as an empty one.
    [[nodiscard]] bool C_CopyFrom(CachedFile& source, std::int64_t sourcePosition, std::int64_t count);
    [[nodiscard]] bool C_AppendFile(std::string_view name);

private:
    struct Range {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };

    bool C_OpenRW(std::string_view name, const CachedFileOptions& options);
    bool CheckOpen(std::string_view operation) const;
    std::int64_t windowEnd() const { return windowStart_ + std::ssize(window_); }
    std::span<const char> CachedFrom(std::int64_t position) const;
    bool LoadWindow(std::int64_t start);
    bool ReadThrough(std::span<char> buffer, std::int64_t position);
    bool WriteThrough(std::span<const char> bytes, std::int64_t position);
    bool WriteIntoWindow(std::span<const char> bytes, std::int64_t position);
    std::optional<std::string> ReadLine(std::size_t maxLength);

    SharedFile file_;
    CachedFileOptions options_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    std::vector<char> window_;  // the bytes of the file from windowStart_ on
    std::int64_t windowStart_ = 0;
    std::vector<Range> dirty_;  // exactly the bytes of the window that were written and not yet flushed
    std::size_t maxLine_ = 0;
    std::string lineEnd_ = "\r\n";
    std::optional<Scrambler> scrambler_;
    bool centerRead_ = false;
    bool locked_ = false;
};

// A cached file of records of one length, counted from 0.
class CachedRecFile : public CachedFile {
public:
    [[nodiscard]] bool Open(std::string_view name, std::size_t recordLength, const CachedFileOptions& options = {});

    // The buffer must be as long as a record.
    [[nodiscard]] bool ReadRec(std::span<char> buffer, std::int64_t number);
    [[nodiscard]] bool WriteRec(std::span<const char> bytes, std::int64_t number);

    std::int32_t RecCount() const;

private:
    std::int64_t recordLength_ = 0;
};

}  // namespace vlm
