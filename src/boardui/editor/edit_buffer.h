// The text of the full-screen editor with its cursor and its block. It knows no screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vlm {

// Lines and columns count from 1. An operation that gives false has found the text full, or the cursor at its
// edge, and has changed nothing.
class EditBuffer {
public:
    static constexpr int kColumns = 80;
    static constexpr int kCapacity = 800;
    static constexpr int kBlockCapacity = 401;

    // Longer lines lose their tail. A missing file is an empty text.
    void Load(std::string_view path);
    [[nodiscard]] bool Save(std::string_view path) const;

    // Without the blanks at its end; empty beyond the capacity.
    std::string_view Line(int number) const;
    int line() const { return line_; }
    // The lines in use.
    int lineCount() const { return lastLine_; }
    int column() const { return column_; }
    int blockBegin() const { return blockBegin_; }
    int blockEnd() const { return blockEnd_; }
    bool inserting() const { return inserting_; }

    void Home();
    void End();
    void Left();
    void Right();
    void Tab();
    [[nodiscard]] bool Up();
    [[nodiscard]] bool Down();
    // Stays within the lines in use.
    void MoveLines(int count);

    void ToggleInsert() { inserting_ = !inserting_; }
    // Wraps the last word at the right edge.
    [[nodiscard]] bool Type(char c);
    [[nodiscard]] bool Enter();
    void Backspace(bool mayJoin);
    void DeleteChar();
    [[nodiscard]] bool InsertLine();
    void DeleteLine();

    void MarkBlockBegin() { blockBegin_ = line_; }
    void MarkBlockEnd() { blockEnd_ = line_; }
    bool hasBlock() const { return blockEnd_ >= blockBegin_; }
    [[nodiscard]] bool CopyBlock();
    [[nodiscard]] bool MoveBlock();
    void DeleteBlock();

private:
    using Lines = std::vector<std::string>;

    Lines::iterator At(int number) { return lines_.begin() + (number - 1); }
    std::string& current() { return *At(line_); }
    int EndColumn() const;
    int blockLength() const { return blockEnd_ - blockBegin_ + 1; }
    void MarkBlockAtCursor(int length);
    void AddLine(int number, std::string_view text);
    void RemoveLine(int number);
    void SplitAt(int column);
    bool WrapAndType(char c);

    // Always kCapacity lines of kColumns characters.
    Lines lines_ = Lines(kCapacity, std::string(kColumns, ' '));
    int lastLine_ = 2;  // in use
    int line_ = 1;
    int column_ = 1;
    int blockBegin_ = 1;
    int blockEnd_ = 1;
    bool inserting_ = true;
};

}  // namespace vlm
