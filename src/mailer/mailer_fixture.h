// The starter board with two partners, and a line whose other end is the test.
#pragma once

#include <gmock/gmock.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "comm/modem/line_fixture.h"
#include "foundation/records/mail_recs.h"
#include "install/board_fixture.h"
#include "mailer/dialogue.h"
#include "mailer/mailer.h"

namespace vlm {

// The line owns the port, and the plain pointer beside it lets a test feed and read the other end
// for as long as the line keeps that port.
class MailerTest : public BoardTest {
protected:
    explicit MailerTest(const std::string& records = {}) : BoardTest(kPartners + records) {
        auto owned = std::make_unique<MemoryPort>();
        // The pointer has to be taken before the move, which leaves the owner empty.
        port = owned.get();
        port->OnSend([this](char character) { Hear(character); });
        line.Attach(std::move(owned), {.speed = 38400, .kind = PortKind::Fossil, .comNumber = 1});
    }

    // Once this side has sent `heard`, the other side says `answer`. Each pair counts once, in this order.
    void Reply(std::string heard, std::string answer) { script_.emplace_back(std::move(heard), std::move(answer)); }

    std::string SystemFile(std::string_view system, std::string_view name) {
        return Sys_Dir(board, System(system)).append(name);
    }

    MailerRec settings = DbFile_Read<MailerRec>(board, 1, board.port).value();
    ProtocolSetting protocolSetting{board};
    const std::string sendDir = board.portData.sendDir.str();
    const std::string receiveDir = board.portData.receiveDir.str();
    LinePort line{board, 388, false};
    MemoryPort* port = nullptr;
    // Holds references to the members above, so a test that changes settings or a board field
    // changes what the mailer sees at once. They must therefore be declared before it.
    Mailer mailer{board, line, databases, settings};

private:
    // NODE's format makes it an EMSI partner with a numeric address, while BOX is known by domain
    // and is called with the name prompts.
    static constexpr const char* kPartners = R"(
        [system BOX]
        netName = BOX
        addresses = other.org zer
        password = Sesame
        format = JanusPlus
        netcallsAllowed = yes
        mayRequestFiles = yes
        readLevel = 50
        arcWaitCount = 5
        [system NODE]
        netName = NODE
        addresses = 2:240/77@fidonet
        password = Sesame
        format = FidoFTS
        netcallsAllowed = yes
    )";

    void Hear(char character) {
        heard_ += character;
        // Only the front pair is compared, and with the end of the text, so anything may come
        // before the awaited words.
        if (script_.empty() || !heard_.ends_with(script_.front().first)) return;
        port->Receive(script_.front().second);
        script_.pop_front();
        // Forgetting what was heard makes the next pair wait for new output, even when it awaits
        // the same words as this one.
        heard_.clear();
    }

    std::deque<std::pair<std::string, std::string>> script_;
    std::string heard_;
};

}  // namespace vlm
