// What another system says in a netcall: EMSI and the Janus log-in from either side, and its file requests.
#include "mailer/netcall.h"

#include <array>
#include <tuple>

#include "foundation/log/log_panels.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/mail_recs.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "line.h"
#include "mailer/dialogue.h"
#include "mailer/emsi_dat.h"
#include "mailer/login.h"
#include "mailer/requests.h"
#include "mailer/screen.h"
#include "sandbox.h"
#include "target.h"

namespace vlm::fuzz {
namespace {

// Run looks up BOX and NODE by name and takes the result unchecked, so both sections must stay.
// The seeds give the password SESAME that both share.
constexpr const char* kPartners = R"(
    [system BOX]
    netName = BOX
    addresses = other.org zer
    password = SESAME
    format = JanusPlus
    netcallsAllowed = yes
    mayRequestFiles = yes
    readLevel = 50
    [system NODE]
    netName = NODE
    addresses = 2:240/77@fidonet
    password = SESAME
    format = FidoFTS
    netcallsAllowed = yes
    [mailer]
    acceptUnlisted = yes
)";

// Gives each line that begins with a brace the length and the CRC of a packet, which no mutation would keep right.
std::string WithFrames(std::string_view input) {
    std::string said;
    // For "{A}" the packet is "EMSI_DAT0003{A}", and the line sent is "**", the packet and its
    // CRC. The CRC covers the name and the length but not the two stars. Other lines pass
    // unchanged, with the CR that the split removed put back.
    for (const std::string& line : Str_Split(input, '\r')) {
        const std::string packet = "EMSI_DAT" + Str_HexWord(static_cast<std::uint16_t>(line.size())) + line;
        said += (line.starts_with('{') ? "**" + packet + Str_HexWord(Emsi_Crc16(packet)) : line) + '\r';
    }
    return said;
}

class Netcall final : public Target {
public:
    Netcall() {
        sandbox_.Post("/FILES/UPLOAD", "A game", "game", "GAME.ZIP");
        // Lists the file posted above, so a request for GAME.ZIP can be met from the list.
        PutFile(sandbox_.board().portData.searchListDir.str() + "SEARCH.LST",
                "\r\n@NextSearchArea\r\n03010000\r\n000000004 24.12.1994 GAME.ZIP     A game\r\n");
        // Lets the second seed log in as "old" and be taken for BOX.
        PutFile("C:\\BOX\\SYSALIAS.CFG", "old = box\r\n");
        Log_InitPanels();
        sandbox_.Keep();
    }

private:
    // The three answering parts must come first and in this order, as Run uses their values as
    // positions in kLoginNames. Parts is the count and stays last.
    enum Part : std::size_t { Answer, AnswerEmsi, AnswerJanus, CallEmsi, CallJanus, Requests, Parts };

    Inputs Seeds() override {
        // The common tail of the EMSI seeds. It starts by closing the address field that each seed
        // leaves open, and goes on with the password.
        const std::string rest =
            "}{SESAME}{8N1,PUA,HRQ}{ZMO,ZAP,NRQ}{}{Other}{1.0}{7}{IDENT}{[Box][Town][Sysop][123][9600][CM]}\r"
            "**EMSI_ACKA490\r**EMSI_ACKA490\r";
        return {
            Choice(Answer) + "**EMSI_INQC816\r{EMSI}{2:240/77.0@fido 1:2/3" + rest,
            Choice(Answer) + "\r\r\r\r\r\rjanus2h\rold\rsesame\r0000\xC0\r",
            Choice(AnswerEmsi) + "{EMSI}{box.other.org" + rest,
            Choice(AnswerEmsi) + "{EMSI}{9:9/9" + rest,
            Choice(AnswerJanus) + "box\rno\rbox\rSESAME\r0000\xC0\r",
            Choice(CallEmsi) + "**EMSI_REQA77E\r**EMSI_NAKEEC3\r**EMSI_ACKA490\r{EMSI}{2:240/77" + rest,
            Choice(CallJanus) + "**EMSI_REQA77E\rUsername:\rSystemname:\rPasswort:\rRunning ARC....\r\x15\r\x06\r",
            Choice(Requests) + "GAME.ZIP\r\ng*.z?p !password\r\nFILES\r\n..\\USER.DAT\r\n",
        };
    }

    void Run(std::string_view input) override {
        // Comes before the databases are opened, so they are read from the kept state and not from
        // what an earlier netcall left.
        sandbox_.Restore();
        Board& board = sandbox_.board();
        Databases& databases = sandbox_.databases();
        Require(User_Open(databases) && Area_Open(databases) && Sys_Open(databases), "the databases open");
        const std::size_t part = TakeChoice(input, Parts);

        Line line(board, WithFrames(input));
        line.port().SetCharHook(LineEcho());
        MailerRec settings = DbFile_Read<MailerRec>(board, 1, board.port).value();
        const Mailer mailer{board, line, databases, settings};
        // Only the calling EMSI part talks to the Fido system; the others that use this record,
        // CallJanus and Requests, get BOX, which has mayRequestFiles set.
        SystemRec system = Sys_Read(*databases.systems, part == CallEmsi ? "NODE" : "BOX").value();
        Dialogue dialogue(line.port());
        if (part == CallEmsi) {
            std::ignore = Emsi_Caller(mailer, dialogue, system, PollKind::Mail);
        } else if (part == CallJanus) {
            std::ignore = Zer_LoginCaller(board, dialogue, system, PollKind::Mail);
        } else if (part == Requests) {
            // The request file gets the plain input, without the frames that WithFrames adds for
            // the line.
            PutFile(board.portData.receiveDir.str() + "FILES.REQ", input);
            std::ignore = Freq_Serve(mailer, system, 1, Side::Answering);
        } else {
            constexpr std::array<std::string_view, 3> kLoginNames{"", kEmsiLoginName, "JANUS"};
            // Only Answer, AnswerEmsi and AnswerJanus get here, with 0, 1 and 2: no login name,
            // the EMSI one, and JANUS. A new part without a branch above would make at() throw.
            std::ignore = Netcall_IncomingPoll(mailer, kLoginNames.at(part));
        }
    }

    Sandbox sandbox_{kPartners};
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Netcall>(); }

}  // namespace vlm::fuzz
