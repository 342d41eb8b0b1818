// A session as the box sets it up, on a line to the fuzzer.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "comm/rip/term_rip.h"
#include "comm/terminal/input_error.h"
#include "foundation/records/databases.h"
#include "line.h"
#include "sandbox.h"
#include "session/box_services.h"
#include "session/script/vocabulary.h"
#include "session/session.h"
#include "target.h"

namespace vlm::fuzz {

class Call {
public:
    // `user` is empty for a caller who has yet to log in.
    Call(Sandbox& sandbox, std::string_view user, std::string keys, int patience = Line::kPatient)
        : line_(sandbox.board(), std::move(keys), patience),
          session_(sandbox.board(), sandbox.databases(), line_, services_) {
        Databases& databases = sandbox.databases();
        Require(User_Open(databases) && Sys_Open(databases) && Area_Open(databases) && CmdDb_Open(databases),
                "the databases open");
        Inp_ClearError();
        terminal().settings().ripFactory = TermRip::Create;
        Require(Session_Open(session_, user), "the session opens");

        // Loading it would cost more than most inputs do.
        const std::string directory = sandbox.board().portData.configDir.str();
        static const auto kVocabulary = std::make_shared<const ScriptVocabulary>(
            ScriptVocabulary{Script_LoadIdentDef(directory).value(), Script_LoadTopicDat(directory).value()});
        session_.scripts().vocabulary = kVocabulary;
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call() { Session_Close(session_); }

    Session& session() { return session_; }
    Terminal& terminal() { return session_.terminal(); }

private:
    Line line_;
    BoxServices services_;
    Session session_;
};

}  // namespace vlm::fuzz
