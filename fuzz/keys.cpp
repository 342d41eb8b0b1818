// The caller's keys during a whole call: at the log-in prompt, and as a guest, a member and the sysop.
#include <array>

#include "boardui/archives/archive_fixture.h"
#include "call.h"
#include "session/box_options.h"
#include "session/script/script.h"

namespace vlm::fuzz {
namespace {

// An input picks its caller by position, and kMember, kSysop and kNumbering repeat those
// positions: 2 is ANNA, 3 SYSOP, 4 NUMA. Add new callers at the end, or stored inputs change their
// caller.
constexpr std::array kCallers{"", "GUEST", "ANNA", "SYSOP", "NUMA"};
constexpr std::size_t kMember = 2;
constexpr std::size_t kSysop = 3;
constexpr std::size_t kNumbering = 4;
constexpr const char* kChoosesAreasByNumber = R"(
    [user NUMA]
    realName = Numa Berg
    passwordCheck = secret
    areasByNumber = yes
)";

class Keys final : public Target {
public:
    Keys() {
        // Each message area and mailbox gets three messages and each file area three archives, so
        // that lists, marks and ranges such as "MARK 1-2" in the seeds have something to work on.
        for (const char* subject : {"First", "Second", "Third"}) {
            for (const char* target : {"/LOCAL/TALK", "/FIDO/JAM", "ANNA", "SYSOP"}) {
                sandbox_.Post(target, subject, "> A quote\r\nand \x1B[1mtext\r\n" + std::string(100, 'x'));
            }
            for (const char* area : {"/FILES/UPLOAD", "/FILES/LIST"}) {
                sandbox_.Post(area, subject, archive::Zoo(130), subject + std::string(".ZIP"));
            }
        }
        // The body moves on to the next record, and the loop ends when there is none. The words
        // collected here serve both Words and Seeds, so a new command in the database gets its
        // seeds without a change here.
        for (auto command = sandbox_.databases().commands->Rec_After({}); command;) {
            words_.push_back(command->word.str());
            command = sandbox_.databases().commands->Rec_Next();
        }
        sandbox_.Keep();
    }

private:
    Inputs Words() override { return words_; }

    Inputs Seeds() override {
        Inputs seeds = {
            Choice(0) + "nobody\ranna\rwrong\rAnna Berg\rsecret\rGOODBYE\r",
            Choice(0) + "JANUS\r",
            Choice(1) + "A11\r0123\rAPPLY\rgus\rGus Guest\rKiel\rTulip\rTulip\r",
        };
        // NUMA is the caller set up with areasByNumber, so the 1 after TREE can be tried as an
        // area's number.
        seeds.push_back(Choice(kNumbering) + "TREE\r1\r\x1B[B2\r\x1B\r");
        for (const char* target : {"SYSOP", "/NET/ZCONNECT", "/FIDO/JAM", "bert@example.org", "Bert@2:240/1"}) {
            seeds.push_back(Choice(kMember) + "WRITE " + target + "\r\r\rSubject\rESome\x1B[D\b text\r\032Y\r");
        }
        for (const char* keys : {
                 "WRITE SYSOP\r\r\rMore\rMKkeys\rMSshort\rMF/net/z\r\rAtext\r\x1A\rY\r",
                 "CHAT\rhoynyyword\rlobby\r\rhi\r.u\r .t\r .o2,outside\r .p1,psst\r.k2\r.i\r.?\r .c2\r.q\r",
                 "CHAT\rm2\rHello\r",
                 "CHAT\rsA question\r\x1B",
                 "PASSWORD\rsecret\rtulip\rtulip\r",
                 "PM\r\rREAD 1\rI R\r\r\r\rE\032Y",
                 "TERMINAL\r6\rTREE\r\x1B[B\x1B[C\r\r\x1B\rMANUAL\r\r\x1B[B\r",
                 "GO /LOCAL/TALK\rFORWARD 1\rKANNA\r\r\r\r",
                 "PM\rFORWARD 1\rO/LOCAL/TALK\r\r\r\r",
                 "GO /LOCAL/TALK\rLIST *\r\x1B[B \x1B[B+-\rNPM\x1B",
                 "GO /FILES/UPLOAD\rUPLOAD\rBnew.zip\r\rLine one\rtwo\r\rYNZ",
                 "GO /FILES/UPLOAD\rLIST *\rV\r R\r\r \x1B[B D\rZ\r",
                 "GO /FILES/LIST\rMARK 1-2\rDOWNLOAD #\r\rZ\r",
             }) {
            seeds.push_back(Choice(kMember) + keys);
        }
        for (const char* area : {"/LOCAL/TALK", "/FILES/UPLOAD"}) {
            for (const std::string& word : words_) {
                // Tries every command in a message area and in a file area, followed by the same
                // answers: "GO /LOCAL/TALK", the word, "A1", then a cursor key, a space and a Y.
                seeds.push_back(Choice(kSysop) + "GO " + area + "\r" + word + "\rA1\r\x1B[B \rY\r");
            }
        }
        return seeds;
    }

    void Run(std::string_view input) override {
        sandbox_.Restore();
        const std::string name = kCallers.at(TakeChoice(input, kCallers.size()));
        // The empty name gets no password either, so that caller has to log in with the keys of
        // the input.
        const BoxOptions options{.userName = name, .password = name.empty() ? "" : "SECRET"};
        try {
            // The session opens with no user even for a named caller; the name goes in through the
            // script's arguments. As the Call lives inside the try block, its session is closed
            // too when ProgramEnds is thrown.
            Call call(sandbox_, {}, std::string(input));
            Script_RunStr(call.session(), "VLM.VBB", Box_ScriptArguments(options), CarrierCheck::Off);
        } catch (const ProgramEnds&) {
            // The name of a netcall hands the line to the mailer.
        }
    }

    Sandbox sandbox_{kChoosesAreasByNumber};
    Inputs words_;
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Keys>(); }

}  // namespace vlm::fuzz
