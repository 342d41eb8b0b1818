/*
 * Holds a text while it is edited: a fixed number of lines, each padded with blanks to the full
 * width, with a cursor, the last line in use and the marks of a block. Lines and columns count
 * from 1. Whatever inserts or removes lines also restores the total to kCapacity, so that every
 * line number up to there stays valid. An edit that finds no room returns false and leaves the
 * text as it was.
 */
#include "boardui/editor/edit_buffer.h"

#include <algorithm>

#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/text_file.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kTabWidth = 8;

std::string Padded(std::string_view text) { return Str_FixWidth(text, EditBuffer::kColumns); }

std::size_t IndexOf(int column) { return static_cast<std::size_t>(column - 1); }

}  // namespace

// A missing file leaves the buffer as it is, and lines beyond the capacity are not read.
void EditBuffer::Load(std::string_view path) {
    if (!Dos_FileExists(path)) return;
    TextReader file = OpenTextFile(path);
    int count = 0;
    while (const auto text = count < kCapacity ? file.ReadLine() : std::nullopt) *At(++count) = Padded(*text);
    lastLine_ = std::min(count + 1, kCapacity);
}

bool EditBuffer::Save(std::string_view path) const {
    int last = kCapacity;
    while (last > 1 && Str_Trim(Line(last)).empty()) --last;
    std::string text;
    for (int number = 1; number <= last; ++number) text += Str_TrimRight(Line(number)) + "\r\n";
    return Dos_WriteWholeFile(path, text);
}

std::string_view EditBuffer::Line(int number) const {
    if (number > kCapacity) return {};
    const std::string_view text = lines_[IndexOf(number)];
    // A blank line finds nothing, and npos + 1 is 0, so the result is empty. The view points into
    // the buffer and must not be used after the line has changed.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

int EditBuffer::EndColumn() const { return std::min(static_cast<int>(Line(line_).size()) + 1, kColumns); }

void EditBuffer::Home() {
    // A second press, with the cursor already in column 1, goes on to the first line.
    if (column_ == 1) line_ = 1;
    column_ = 1;
}

void EditBuffer::End() {
    // The line may change here, so the end column is worked out again below.
    if (column_ == EndColumn()) line_ = lastLine_;
    column_ = EndColumn();
}

void EditBuffer::Left() {
    if (column_ > 1) {
        --column_;
    } else if (Up()) {
        column_ = kColumns;
    }
}

void EditBuffer::Right() {
    if (column_ < kColumns) {
        ++column_;
    } else if (line_ < lastLine_) {
        ++line_;
        column_ = 1;
    }
}

void EditBuffer::Tab() { column_ = std::min(column_ + kTabWidth, kColumns); }

bool EditBuffer::Up() {
    if (line_ == 1) return false;
    --line_;
    return true;
}

bool EditBuffer::Down() {
    if (line_ == kCapacity) return false;
    // Going down from the last line makes the text one line longer; MoveLines stays within it.
    lastLine_ = std::max(lastLine_, ++line_);
    return true;
}

void EditBuffer::MoveLines(int count) { line_ = std::clamp(line_ + count, 1, lastLine_); }

bool EditBuffer::Type(char c) {
    if (column_ == kColumns) return WrapAndType(c);
    // Inserting replaces no character and so makes the line one longer; resize cuts it back to the
    // full width.
    current().replace(IndexOf(column_++), inserting_ ? 0 : 1, 1, c);
    current().resize(kColumns);
    return true;
}

// Takes the word in front of the cursor along to a new line. At a width of 80 with the last blank
// in column 75, the word starts in column 76, its four characters move down, and the cursor goes
// to column 5. Without a blank just the last column moves and the cursor goes to column 1. Either
// way it ends before the last column, so Type does not wrap again.
bool EditBuffer::WrapAndType(char c) {
    if (lastLine_ == kCapacity) return false;
    const std::size_t blank = current().rfind(' ', IndexOf(kColumns - 1));
    const int wordColumn = blank == std::string::npos ? kColumns : static_cast<int>(blank) + 2;
    SplitAt(wordColumn);
    column_ = kColumns - wordColumn + 1;
    return Type(c);
}

// Moves the cursor to the new line but leaves the column to the caller, who must also have checked
// that a line is free.
void EditBuffer::SplitAt(int column) {
    const std::string tail = current().substr(IndexOf(column));
    current() = Padded(current().substr(0, IndexOf(column)));
    AddLine(++line_, tail);
}

bool EditBuffer::Enter() {
    // When overwriting, or on the last line, Enter splits nothing and just goes down.
    if (inserting_ && line_ < lastLine_) {
        if (lastLine_ == kCapacity) return false;
        SplitAt(column_);
    } else if (!Down()) {
        return false;
    }
    column_ = 1;
    return true;
}

void EditBuffer::Backspace(bool mayJoin) {
    if (column_ > 1) {
        --column_;
        return DeleteChar();
    }
    if (!Up()) return;
    // Must be taken before the lines are joined, so that the cursor stands where the second one
    // begins.
    column_ = EndColumn();
    if (!inserting_ || !mayJoin) return;
    current() = Padded(std::string(Line(line_)).append(Line(line_ + 1)));
    RemoveLine(line_ + 1);
}

void EditBuffer::DeleteChar() { current().erase(IndexOf(column_), 1).push_back(' '); }

bool EditBuffer::InsertLine() {
    if (lastLine_ == kCapacity) return false;
    AddLine(line_, {});
    return true;
}

void EditBuffer::DeleteLine() {
    if (line_ < lastLine_) RemoveLine(line_);
}

void EditBuffer::AddLine(int number, std::string_view text) {
    lines_.pop_back();
    lines_.insert(At(number), Padded(text));
    ++lastLine_;
    for (int* mark : {&blockBegin_, &blockEnd_}) {
        if (*mark >= number) *mark = std::min(*mark + 1, lastLine_);
    }
}

void EditBuffer::RemoveLine(int number) {
    lines_.erase(At(number));
    lines_.push_back(Padded({}));
    --lastLine_;
    for (int* mark : {&blockBegin_, &blockEnd_}) {
        if (*mark >= number && *mark > 1) --*mark;
    }
}

void EditBuffer::MarkBlockAtCursor(int length) {
    blockBegin_ = line_;
    blockEnd_ = line_ + length - 1;
}

bool EditBuffer::CopyBlock() {
    if (!hasBlock()) return true;
    const int length = blockLength();
    if (lastLine_ + length > kCapacity) return false;
    // A copy is needed because the lines cannot be inserted from the same container that is being
    // shifted.
    const Lines block(At(blockBegin_), At(blockEnd_ + 1));
    lines_.insert(At(line_), block.begin(), block.end());
    lines_.resize(kCapacity);
    lastLine_ += length;
    MarkBlockAtCursor(length);
    return true;
}

bool EditBuffer::MoveBlock() {
    if (!hasBlock() || (line_ >= blockBegin_ && line_ <= blockEnd_)) return true;
    const int length = blockLength();
    if (length >= kBlockCapacity) return false;
    if (line_ < blockBegin_) {
        std::rotate(At(line_), At(blockBegin_), At(blockEnd_ + 1));
    } else {
        std::rotate(At(blockBegin_), At(blockEnd_ + 1), At(line_));
        // The lines below the block moved up by its length. With the block on 2 to 3 and the
        // cursor on 6, the block ends up on 4 to 5, just before the line the cursor was on.
        line_ -= length;
    }
    MarkBlockAtCursor(length);
    return true;
}

void EditBuffer::DeleteBlock() {
    if (!hasBlock()) return;
    lines_.erase(At(blockBegin_), At(blockEnd_ + 1));
    lines_.resize(kCapacity, Padded({}));
    lastLine_ = std::max(lastLine_ - blockLength(), blockBegin_);
    line_ = blockEnd_ = blockBegin_;
}

}  // namespace vlm
