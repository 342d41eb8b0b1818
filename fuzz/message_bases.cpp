// The message bases: the native one, JAM, Squish, *.MSG and Hudson.
#include "bases.h"

namespace vlm::fuzz {
namespace {

class MessageBases final : public BaseTarget {
public:
    MessageBases() {
        // Every base gets the same three messages: one with a long subject, one with control lines
        // in FidoNet style, and one whose text is a single line of 300 characters.
        for (const char* area : {"/LOCAL/TALK", "/FIDO/JAM", "/FIDO/SQUISH", "/FIDO/MSG", "/FIDO/HUDSON"}) {
            sandbox_.Post(area, "A subject that is too long for the short copy in the index", "One\r\nTwo\r\n");
            sandbox_.Post(area, "Second", "\x01INTL 2:240/1 2:240/2\r\nText\r\nSEEN-BY: 240/1\r\n\x01PATH: 240/1\r\n");
            sandbox_.Post(area, "Third", std::string(300, 'x'));
            AddArea(area, {"*.*"});
        }
        // Kept only after all five areas are filled.
        sandbox_.Keep();
    }
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<MessageBases>(); }

}  // namespace vlm::fuzz
