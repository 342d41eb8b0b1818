// Text files, read or written from front to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/io/shared_file.h"

namespace vlm {

// Lines end in CR LF or in LF alone; the file ends at a ^Z.
class TextReader {
public:
    TextReader() = default;
    explicit TextReader(SharedFile file);

    explicit operator bool() const { return static_cast<bool>(file_); }

    // The next line as it stands, without its end; nothing at the end of the file.
    [[nodiscard]] std::optional<std::string> ReadLine();
    [[nodiscard]] bool Eof();

private:
    friend std::int64_t TextFile_Pos(const TextReader& file);

    SharedFile file_;
    std::string buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t next_ = 0;
    bool exhausted_ = false;
};

// Lines end in CR LF. Output is buffered and reaches the file in whole lines, so the lines of ports
// that append to one file do not mix.
class TextWriter {
public:
    TextWriter() = default;
    explicit TextWriter(SharedFile file);
    TextWriter(TextWriter&&) noexcept = default;
    TextWriter& operator=(TextWriter&& other) noexcept;
    ~TextWriter();

    explicit operator bool() const { return static_cast<bool>(file_); }

    void Write(std::string_view text);
    void WriteLine(std::string_view text = {});

    // Whether everything written so far has reached the file.
    [[nodiscard]] bool Flush();
    [[nodiscard]] bool Close();

private:
    friend std::int64_t TextFile_Pos(const TextWriter& file);

    void WriteOut();

    SharedFile file_;
    std::string buffer_;
    bool failed_ = false;
};

// Where the next character is read or written; -1 for a closed file.
std::int64_t TextFile_Pos(const TextReader& file);
std::int64_t TextFile_Pos(const TextWriter& file);

enum class TextWriteMode { Rewrite, Append };

// Both log a failure and then give an object that is false.
[[nodiscard]] TextReader OpenTextFile(std::string_view name);
[[nodiscard]] TextWriter WriteTextFile(std::string_view name, TextWriteMode mode);

// The next line that is neither empty nor a comment (";" or "#"), after Str_NormalizeColon.
[[nodiscard]] std::optional<std::string> ReadTextLine(TextReader& file);

// None, and no log line, when the file is missing.
[[nodiscard]] std::vector<std::string> ReadAllLines(std::string_view fileName);

// The value of the first line "key=value" with this key in any case; empty without such a line or file.
[[nodiscard]] std::string Cfg_ReadKey(std::string_view fileName, std::string_view key);

// Reads up to and including the line that equals `wanted`, ignoring case. False if no line follows it.
[[nodiscard]] bool SeekTextLine(TextReader& file, std::string_view wanted);

}  // namespace vlm
