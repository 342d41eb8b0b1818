/*
 * Reads and writes text files through a 16 KB string buffer in each object. A reader refills its
 * buffer in Eof, which ReadLine calls before it looks for a line end. A writer collects text until
 * WriteOut appends it; Flush, Close, the destructor and move assignment all go through WriteOut.
 * The free functions open such objects by name and pick lines or values out of them with ReadLine.
 */
#include "foundation/io/text_file.h"

#include <utility>

#include "foundation/util/strings.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr std::size_t kBufferSize = 16384;
constexpr char kEndOfText = '\x1A';

}  // namespace

TextReader::TextReader(SharedFile file) : file_(std::move(file)) {}

bool TextReader::Eof() {
    // The next block is read once the buffer is used up. A failed read counts as 0 bytes. A short
    // block, or a ^Z that cuts the buffer, sets exhausted_, so nothing behind it is read.
    if (next_ == buffer_.size() && file_ && !exhausted_) {
        bufferStart_ = file_.position();
        buffer_.resize(kBufferSize);
        buffer_.resize(Dos_ReadSome(file_, buffer_).value_or(0));
        next_ = 0;
        if (const auto end = buffer_.find(kEndOfText); end != std::string::npos) buffer_.resize(end);
        exhausted_ = buffer_.size() < kBufferSize;
    }
    return next_ == buffer_.size();
}

std::optional<std::string> TextReader::ReadLine() {
    if (Eof()) return std::nullopt;
    std::string line;
    for (bool ended = false; !ended && !Eof();) {
        const auto end = buffer_.find('\n', next_);
        ended = end != std::string::npos;
        // Without a line end in the buffer, `end` is npos and the count is clamped to the rest of
        // the buffer; the loop then goes on in the next block.
        line.append(buffer_, next_, end - next_);
        next_ = ended ? end + 1 : buffer_.size();
    }
    // Done on the joined line, since CR and LF may lie in different blocks.
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

TextWriter::TextWriter(SharedFile file) : file_(std::move(file)) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
    // Pending text belongs to the old file, so it goes out before file_ is replaced.
    WriteOut();
    file_ = std::move(other.file_);
    buffer_ = std::exchange(other.buffer_, {});
    failed_ = other.failed_;
    return *this;
}

TextWriter::~TextWriter() { WriteOut(); }

void TextWriter::Write(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kBufferSize && buffer_.ends_with('\n')) WriteOut();
}

void TextWriter::WriteLine(std::string_view text) {
    buffer_ += text;
    Write("\r\n");
}

void TextWriter::WriteOut() {
    // After one failure later text is discarded, so nothing is appended behind a gap.
    if (!buffer_.empty() && !failed_) failed_ = !file_ || !Dos_Append(file_, buffer_);
    buffer_.clear();
}

bool TextWriter::Flush() {
    WriteOut();
    return file_ && !failed_;
}

bool TextWriter::Close() {
    const bool complete = Flush();
    Dos_Close(file_);
    return complete;
}

std::int64_t TextFile_Pos(const TextReader& file) {
    return file ? file.bufferStart_ + static_cast<std::int64_t>(file.next_) : -1;
}

// A writer always appends.
std::int64_t TextFile_Pos(const TextWriter& file) {
    return file ? Dos_FileSize(file.file_) + std::ssize(file.buffer_) : -1;
}

TextReader OpenTextFile(std::string_view name) {
    return TextReader(Share_Open("OpenTextFile", name, platform::OpenMode::Read));
}

TextWriter WriteTextFile(std::string_view name, TextWriteMode mode) {
    using platform::OpenMode;
    return TextWriter(
        Share_Open("WriteTextFile", name, mode == TextWriteMode::Append ? OpenMode::OpenOrCreate : OpenMode::Create));
}

std::optional<std::string> ReadTextLine(TextReader& file) {
    while (auto line = file.ReadLine()) {
        Str_NormalizeColon(*line);
        if (!line->empty() && !line->starts_with(';') && !line->starts_with('#')) return line;
    }
    return std::nullopt;
}

bool SeekTextLine(TextReader& file, std::string_view wanted) {
    while (const auto line = file.ReadLine()) {
        if (Str_EqualNoCase(*line, wanted)) return !file.Eof();
    }
    return false;
}

std::string Cfg_ReadKey(std::string_view fileName, std::string_view key) {
    constexpr int kMaxValue = 200;
    for (const std::string& line : ReadAllLines(fileName)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string name = line.substr(0, equals);
        // "Max Size = 5" is found under the key "MaxSize". The key passed in is not stripped, so
        // one with a blank finds nothing. The value begins behind the first "=": "a=b=c" gives
        // "b=c".
        Str_RemoveChars(" \t", name);
        if (Str_EqualNoCase(name, key)) return Str_Left(Str_TrimLeft(line.substr(equals + 1)), kMaxValue);
    }
    return {};
}

std::vector<std::string> ReadAllLines(std::string_view fileName) {
    std::vector<std::string> lines;
    if (!platform::Stat(fileName)) return lines;
    TextReader file = OpenTextFile(fileName);
    while (auto line = file.ReadLine()) lines.push_back(std::move(*line));
    return lines;
}

}  // namespace vlm
