// The caller's keys during a whole call: at the log-in prompt, and as a guest, a member and the sysop.
#include <array>

#include "call.h"
#include "session/box_options.h"
#include "session/script/script.h"

namespace vlm::fuzz {
namespace {

constexpr std::array kCallers{"", "GUEST", "ANNA", "SYSOP"};
constexpr std::size_t kMember = 2;
constexpr std::size_t kSysop = 3;

class Keys final : public Target {
public:
    Keys() {
        for (const char* subject : {"First", "Second", "Third"}) {
            for (const char* target : {"/LOCAL/TALK", "/FIDO/JAM", "ANNA", "SYSOP"}) {
                sandbox_.Post(target, subject, "> A quote\r\nand \x1B[1mtext\r\n" + std::string(100, 'x'));
            }
            for (const char* area : {"/FILES/UPLOAD", "/FILES/LIST"}) {
                sandbox_.Post(area, subject, "content", subject + std::string(".ZIP"));
            }
        }
        for (auto command = sandbox_.databases().commands->Rec_After({}); command;) {
            words_.push_back(command->word.str());
            command = sandbox_.databases().commands->Rec_Next();
        }
        sandbox_.Keep();
    }

private:
    Inputs Words() override { return words_; }

    Inputs Seeds() override {
        const std::string answers = "\r1\r\x1B[B\x1B[C \rY\r\x1B\r\x1B\r";
        const std::string editing = "Some words\x1B[D\b\x16\x7F\rmore\x1B[A\x19\x01\x06\x14\t" + std::string(90, 'w');
        Inputs seeds = {
            Choice(0) + "nobody\ranna\rwrong\rAnna Berg\rsecret\rGOODBYE\r",
            Choice(0) + "JANUS\r",
            Choice(1) + "Gus Guest\rTown\r\r\r\r\rAPPLY\rGUS\rGus Guest\r1\r2\r3\rY\r",
        };
        for (const char* target : {"SYSOP", "/LOCAL/TALK", "/FIDO/JAM", "bert@example.org", "Bert@2:240/1"}) {
            seeds.push_back(Choice(kMember) + "\rWRITE " + target + "\r\rSubject\r\r" + editing + "\r\x1B\r\r\r");
        }
        for (const char* area : {"/LOCAL/TALK", "/FILES/UPLOAD"}) {
            const std::string there = Choice(kSysop) + "\rGO " + area + "\r\x1B\r";
            for (const std::string& word : words_) seeds.push_back(there + word + answers);
            seeds.push_back(there + "MARK 1-2\rREAD 1-\r\x1B[B\x1B[C+-RQ\r\r" + editing + "\x1B\r");
        }
        return seeds;
    }

    void Run(std::string_view input) override {
        sandbox_.Restore();
        const std::string name = kCallers.at(TakeChoice(input, kCallers.size()));
        const BoxOptions options{.userName = name, .password = name.empty() ? "" : "SECRET"};
        try {
            Call call(sandbox_, {}, std::string(input));
            Script_RunStr(call.session(), "VLM.VBB", Box_ScriptArguments(options), CarrierCheck::Off);
        } catch (const ProgramEnds&) {
            // The name of a netcall hands the line to the mailer.
        }
    }

    Sandbox sandbox_;
    Inputs words_;
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Keys>(); }

}  // namespace vlm::fuzz
