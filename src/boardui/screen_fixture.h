// A member whose screen can be looked at, for the unit tests of lists and windows. None of them clears the screen
// when it ends, so a test types its keys, runs the list and then looks.
#pragma once

#include <string>
#include <vector>

#include "boardui/dialog_fixture.h"
#include "foundation/util/strings.h"
#include "platform/console.h"

namespace vlm {

class ScreenTest : public MemberTest {
protected:
    static inline const std::string kUp = "\x05";
    static inline const std::string kDown = "\x18";
    static inline const std::string kLeft = "\x13";
    static inline const std::string kRight = "\x04";
    static inline const std::string kEsc = "\x1B";

    using MemberTest::MemberTest;

    static std::string Row(int row) { return platform::TheConsole().RowText(row); }
    static TextAttr AttrAt(int column, int row) { return platform::TheConsole().At({column, row}).attribute; }

    // Those that are not empty.
    static Texts Rows(int first, int last) {
        Texts rows;
        for (int row = first; row <= last; ++row) {
            if (!Row(row).empty()) rows.push_back(Row(row));
        }
        return rows;
    }

    static std::string Times(int count, const std::string& keys) {
        std::string all;
        while (count-- > 0) all += keys;
        return all;
    }

    static std::string AreaText(const std::string& name, const std::string& number, const std::string& fields = {}) {
        return "[area " + name + "]\nnumber = " + number + "\ntitle = Title " + number + "\n" + fields + "\n";
    }

    // Each with a "@" in front when it came with a selection.
    Texts commands;

private:
    bool RunCommand(std::string_view command, MarkList* selection, int /*row*/) override {
        commands.push_back((selection != nullptr ? "@" : "") + std::string(command));
        return false;
    }
};

}  // namespace vlm
