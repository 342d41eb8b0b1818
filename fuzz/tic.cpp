// The ticket that comes with a file of a file echo.
#include "foundation/records/databases.h"
#include "maint/tic_import.h"
#include "sandbox.h"
#include "target.h"

namespace vlm::fuzz {
namespace {

// Each run imports one ticket, the input itself, against a fixed setup of two areas and one
// waiting file.
class Tic final : public Target {
public:
    Tic() {
        // UTILS asks for the password that the first seed carries, and KEEP has none, so the seeds
        // cover both cases.
        PutFile("C:\\BOX\\TIC.CFG",
                "@NEXTTIC\nTicArea: UTILS\nTicToBrtNr: 3010000\nTicToBrtNr: 3020000\nPwd: SECRET\nDelSort: TRUE\n\n"
                "@NEXTTIC\nTicArea: KEEP\nTicToBrtNr: 3030000\nTicToBrtNr: 1010000\n");
        PutFile("C:\\IN\\TOOL.ZIP", "content");
        PutFile(kOutside, "private");
        sandbox_.Keep();
    }

private:
    // One level above C:\IN, which is where the third seed's ..\OUT.ZIP leads.
    static constexpr const char* kOutside = "C:\\OUT.ZIP";

    Inputs Seeds() override {
        return {"Area UTILS\r\nAreaDesc Tools\r\nOrigin 2:240/1\r\nFile TOOL.ZIP\r\nDesc A tool\r\nPw SECRET\r\n",
                "AREA KEEP\nfile tool.zip\nLDesc More\nCrc 12345678\nSeenby 2:240/2\n",
                "Area UTILS\nPwd SECRET\nFile ..\\OUT.ZIP\n"};
    }

    void Run(std::string_view input) override {
        sandbox_.Restore();
        PutFile("C:\\IN\\1.TIC", input);
        // Restore has closed the databases, so the areas must be opened again for each run.
        Require(Area_Open(sandbox_.databases()), "the areas open");
        TicImport(sandbox_.databases(), "C:\\IN\\");
        // A missing file reads as empty text, so moving or deleting it breaks the promise just as
        // overwriting does.
        Require(GetFile(kOutside) == "private", "a ticket reaches no file outside its directory");
    }

    Sandbox sandbox_;
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Tic>(); }

}  // namespace vlm::fuzz
