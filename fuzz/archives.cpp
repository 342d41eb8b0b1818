// The directories of uploaded archives, in all formats.
#include <algorithm>

#include "boardui/archives/archive_fixture.h"
#include "boardui/archives/archive_reader.h"
#include "sandbox.h"
#include "target.h"

namespace vlm::fuzz {
namespace {

using namespace archive;

// The overrides are private, as callers reach them through Target.
class Archives final : public Target {
    Inputs Seeds() override {
        const std::string data(12, 'd');
        // The lengths in the headers must match what follows: 3 for "D/Z" and 12 for the data. A
        // seed that the reader turns down at once would lead the fuzzer nowhere.
        const std::string zip =
            Raw(ZipHeader{.signature = {'P', 'K', 3, 4}, .method = 8, .packedSize = 12, .nameLength = 3}) + "D/Z" +
            data;
        // The explicit length of 11 keeps the zero bytes, at which a plain literal would end.
        const std::string arj =
            Raw(ArjHeader{.lead = {0xEA60, 33}, .fixedLength = 30}) + std::string("..A\0\0crc.\0\0", 11);
        const std::string arc = Raw(ArcHeader{.marker = 0x1A, .method = 8, .name = Field<13>("A"), .packedSize = 12});
        const std::string lzh =
            Raw(LzhHeader{.length = 23, .method = Field<5>("-lh5-"), .packedSize = 12, .nameLength = 1}) + "Lcc" + data;
        // Put before three of the formats below, for archives that begin with a program.
        const std::string program = Raw(ProgramHeader{{'M', 'Z'}, 6, 1});
        return {
            zip + zip,
            arj + arj + arj,
            arc + data + arc + data,
            lzh + lzh,
            program + zip,
            program + arj + arj,
            program + lzh,
            Zoo(130),
            Tar("a/one", "0", 1) + Tar("two", "0", 2),
            Raw(HypHeader{.marker = 0x1A, .method = {'S', 'T'}, .packedSize = 12, .nameLength = 1}) + "H" + data,
            "HLSQZ1.." + Raw(SqzBlock{.kind = 1, .commentLength = 7}) + data +
                Raw(SqzHeader{.length = 19, .packedSize = 12}) + "S" + data,
            data + Raw(DwcEntry{.name = Field<13>("D")}) +
                Raw(DwcTrailer{.length = 27, .entryLength = 30, .entries = 1, .signature = {'D', 'W', 'C'}}),
        };
    }

    void Run(std::string_view input) override {
        constexpr std::string_view kFile = "C:\\UPLOAD.ARC";
        PutFile(kFile, input);
        std::size_t entries = 0;
        for (ArcReader reader = Arc_Open(kFile); const auto entry = Arc_Next(reader);) {
            // No entry can take less than a byte, so more entries than bytes mean a reader that no
            // longer advances. An empty input may list nothing.
            Require(++entries <= input.size(), "a listing ends");
            // Compared as unsigned, since bytes from 128 up would be negative in a signed char and
            // count as control characters. A space, 32, passes.
            Require(std::ranges::none_of(entry->path + entry->name + entry->method,
                                         [](unsigned char character) { return character < ' '; }),
                    "no control character reaches the caller's screen");
        }
    }

    Sandbox sandbox_;
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Archives>(); }

}  // namespace vlm::fuzz
