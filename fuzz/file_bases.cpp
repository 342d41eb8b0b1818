// The file bases: FILES.BBS, the RA file database and the native one.
#include "bases.h"

namespace vlm::fuzz {
namespace {

class FileBases final : public BaseTarget {
public:
    FileBases() {
        for (const char* area : {"/FILES/LIST", "/FILES/RA", "/FILES/UPLOAD"}) {
            // The three files hold one, two and three bytes, so entries of one area differ in size
            // as well as in name, and the first has a description long enough to wrap.
            sandbox_.Post(area, "A description that needs more than one line of a list to be shown whole", "1",
                          "A.ZIP");
            sandbox_.Post(area, "Second", "22", "B.ZIP");
            sandbox_.Post(area, "Third", "333", "C.ZIP");
        }
        AddArea("/FILES/LIST", {"FILES.BBS"});
        AddArea("/FILES/RA", {R"(C:\BOX\FILEDB\HDR\*.*)", R"(C:\BOX\FILEDB\IDX\*.*)", R"(C:\BOX\FILEDB\TXT\*.*)"});
        AddArea("/FILES/UPLOAD", {"*.*"});
        // Comes last, so that what is kept includes the posted files.
        sandbox_.Keep();
    }

    Inputs Seeds() override {
        Inputs seeds = BaseTarget::Seeds();
        // A hand-written list with a comment, two forms of continued line, a tab, a bare LF, and a
        // name without a description.
        seeds.push_back(Choice(0) +
                        "; Comment\r\nC.ZIP [12] Third\r\n  | goes on\r\n +and on\r\na.zip\tFirst\nGONE\x1A");
        return seeds;
    }
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<FileBases>(); }

}  // namespace vlm::fuzz
