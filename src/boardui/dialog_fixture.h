// The starter board with the member ANNA on a line in memory, for the unit tests of the dialogues. BERT is another
// member. Waiting costs no real time: when the typed keys run out, the inactivity limit ends the session.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "areas/factory.h"
#include "areas/posting.h"
#include "boardui/context.h"
#include "comm/terminal/terminal_fixture.h"
#include "foundation/io/dos_files.h"
#include "foundation/records/caller.h"
#include "foundation/records/mark_list.h"
#include "foundation/startup/runner.h"
#include "install/board_fixture.h"

namespace vlm {

// MemberTest is itself the Caller and the CommandRunner that `ui` refers to, so a dialogue that
// asks for limits or prices gets them from `record`, and a command line that it runs ends in
// RunCommand below. A test types its keys first, calls the dialogue with `ui`, and then looks at
// what was sent and at the stored records.
class MemberTest : public BoardTest, private Caller, private CommandRunner {
protected:
    using Texts = std::vector<std::string>;

    // `records` follows the two members in the board's text, so a test can add sections of its own
    // there.
    explicit MemberTest(const std::string& records = {})
        : BoardTest(Member("ANNA", "Anna Berg") + Member("BERT", "Bert Stein") + records) {
        // port() casts the line's port to MemoryPort without a check, so the port attached here
        // has to be of that type.
        line.Attach(std::make_unique<MemoryPort>(), {.kind = PortKind::Fossil});
        platform::SetEnv("TEMP", board.portData.tempDir.str());
        Swap_InitUnit(board);
        // The pending error is kept outside the fixture, so one left by an earlier test could
        // otherwise be taken for a result of this one.
        Inp_ClearError();
        record.connectSpeed = 9600;
        LogIn("ANNA");
    }
    ~MemberTest() override {
        // Goes back in reverse order: the swap unit was started after TEMP was set, so it ends
        // before TEMP is emptied.
        Swap_ExitProc();
        platform::SetEnv("TEMP", "");
    }

    // Both copies are needed: the terminal works with `session`, while UiContext::user() reads
    // `record.user`.
    void LogIn(std::string_view name) { session.record = record.user = User(name); }

    MemoryPort& port() { return static_cast<MemoryPort&>(line.port()); }
    void Type(std::string_view keys) { port().Receive(keys); }
    std::string Sent() { return port().TakeSent(); }
    // True when the dialogue took exactly the keys that were typed.
    bool TookAllKeys() { return terminal.Online() && !terminal.RemoteKeyPressed(); }

    // `change` gets the stored record by reference, and what it leaves there is written back. A
    // failed ASSERT_TRUE leaves this helper but not the test that called it.
    template <typename Change>
    void ChangeArea(std::string_view name, Change change) {
        AreaRec area = Area(name);
        change(area);
        ASSERT_TRUE(databases.areas->WriteByKey(area));
    }

    // From BERT: a message with that text or, with a file name, a file with that content.
    void Post(std::string_view target, const std::string& subject, std::string_view content = "Text\r\n",
              const std::string& fileName = {}) {
        const UserRec bert = User("BERT");
        Posting posting{.sender = bert,
                        .subject = subject,
                        .binary = !fileName.empty(),
                        .fileName = fileName,
                        .dataFile = "C:\\POSTED.TMP"};
        posting.targets.Put(target);
        // The posting carries just the path, so the file must have its content before
        // Post_WriteMessage runs.
        PutFile(posting.dataFile, content);
        ASSERT_TRUE(Post_WriteMessage(databases, posting));
    }

    // On that entry, with its text open.
    AreaBasePtr Entry(std::string_view area, std::int32_t number) {
        // Throws because ASSERT_TRUE cannot be used in a function that returns a value.
        AreaBasePtr base = Base_OpenByName(databases, area, OpenMode::Single);
        if (!base || !base->Seek(number)) throw std::runtime_error("no such entry");
        base->OpenText();
        return base;
    }

    std::string Body(std::string_view area, std::int32_t number) {
        const AreaBasePtr base = Entry(area, number);
        // The content of a file entry lies in a file of its own; that of a message is read through
        // the base.
        if (base->GetContentType() == ContentType::Binary) return GetFile(base->GetFullFileName());
        std::string text(static_cast<std::size_t>(base->GetSize()), '\0');
        // Cuts the buffer to what was really read, so that a body shorter than GetSize leaves no
        // zero bytes at the end.
        text.resize(base->ReadBlock(text, TextPart::Body));
        return text;
    }

    // Of the entries that are not deleted.
    Texts Subjects(std::string_view area) {
        const AreaBasePtr base = Base_OpenByName(databases, area, OpenMode::Single);
        Texts subjects;
        for (bool found = base->Seek(1); found; found = base->Next()) {
            base->OpenText();
            if (!base->IsDeleted()) subjects.push_back(base->GetWholeSubject());
        }
        return subjects;
    }

    // Adds them to the selection.
    void Mark(std::string_view area, std::int32_t from, std::int32_t to) {
        ASSERT_TRUE(marks.MarkRange(Area_Number(Area(area)), from, to, {.kind = MarkKind::Any}));
        marks.Select({.mode = SelectionMode::AllMarks});
    }

    // Members are built in the order of declaration: `terminal` takes `line` and `session`, and
    // `ui` takes references to what stands above it. Keep that order when adding one.
    LinePort line{board, 0, false};
    FakeTerminalSession session;
    Terminal terminal{line, session};
    SessionRec record;
    MarkList marks;
    UiContext ui{terminal, board, databases, *this, record, marks, *this};

private:
    // The section ends with a line break so that the next one can be appended directly.
    static std::string Member(const std::string& name, const std::string& realName) {
        return "[user " + name + "]\nrealName = " + realName +
               "\npasswordCheck = secret\nreadLevel = 50\nwriteLevel = 50\nuserLevel = 50\nscreenLines = 24\n";
    }

    const UserRec& user() const override { return record.user; }
    const UserTimeRec& timeLimits() const override { return record.timeLimits; }
    const UserRatioRec& ratio() const override { return record.ratio; }
    const UserCostRec& prices() const override { return record.prices; }
    const CostSlot& tariff() const override { return record.tariff; }
    // The login time is taken anew at each call, so no time online adds up during a test.
    CallState callState() const override { return {.loginTime = Date_Now(), .bytesThisCall = record.bytesThisCall}; }
    // Reports failure without running anything and without setting a pending error.
    bool RunCommand(std::string_view, MarkList*, int) override { return false; }
};

}  // namespace vlm
