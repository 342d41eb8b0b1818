#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

// The command of an external program: the sysop's template, with the values that were filled in kept apart.
// Placeholders, markers and the blanks between arguments count in the template only. A value is never scanned again
// and never split, so anything that came from outside must go in as a value.
//
//     CommandLine command(door.command);
//     command.Fill("%USR", user.name).Fill("%TIME", Str_LongToText(secondsLeft));
class CommandLine {
public:
    CommandLine() = default;
    explicit CommandLine(std::string_view pattern);

    // Replaces the first `placeholder`, and a FieldFormat ("!8", "$8") behind it, by a value.
    CommandLine& Fill(std::string_view placeholder, std::string_view value);
    // The same with more template, for a text of the sysop's that may hold several arguments.
    CommandLine& FillTemplate(std::string_view placeholder, std::string_view pattern);

    CommandLine& AppendTemplate(std::string_view pattern);
    // One more argument; an empty value makes none.
    CommandLine& AppendArgument(std::string_view value);
    // Puts the program into that directory, which ends in "\".
    CommandLine& PrefixDirectory(std::string_view directory);

    [[nodiscard]] bool Has(std::string_view marker) const;
    // Removes the marker's first occurrence; false when there is none.
    bool Take(std::string_view marker);
    // What follows the marker, up to the next blank.
    [[nodiscard]] std::optional<std::string> WordAfter(std::string_view marker) const;

    [[nodiscard]] bool empty() const { return pieces_.empty(); }
    // The program and its arguments. A "+" in front of the program, which asks for more memory, is dropped.
    [[nodiscard]] std::vector<std::string> Words() const;
    // All of it in one line, to be shown. Never make a command of that again.
    [[nodiscard]] std::string Text() const;

private:
    struct Piece {
        std::string text;
        bool isValue = false;
    };
    struct Place {
        std::size_t piece;
        std::size_t offset;
    };

    std::optional<Place> Find(std::string_view marker) const;
    CommandLine& Replace(std::string_view placeholder, std::string_view text, bool isValue);

    std::vector<Piece> pieces_;
};

}  // namespace vlm
