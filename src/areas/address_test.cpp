/*
 * Checks how message targets are told apart, how Fido addresses are parsed and written, and which
 * own address a user is given. The first two tests run tables of texts through the address
 * functions; the last writes a FIDOAKA.CFG and also reads the log.
 */
#include "areas/address.h"

#include "areas/areas_fixture.h"

namespace vlm {
namespace {

using AddressTest = AreasTest;

TEST_F(AddressTest, TellsTargetsApart) {
    struct Case {
        const char* text;
        bool address, fido, local, valid;
    };
    const Case cases[] = {
        {"/NET/TALK", false, false, true, true},
        {"0102", false, false, true, false},
        {"ALICE", true, false, true, true},
        {"4711@far.away", true, false, false, true},
        {"joe@nodot", true, false, false, false},
        {"alice@TEST.example.org (Alice)", true, false, true, false},
        {"alice@test.example.org.evil.net", true, false, false, true},
        {"Joe@2:240/1", true, true, false, false},
        {"Joe@f1.n240.z2.FidoNet.local", true, true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Addr_IsAddress(c.text), c.address) << c.text;
        EXPECT_EQ(Addr_IsFido(c.text), c.fido) << c.text;
        EXPECT_EQ(Addr_IsLocal(board, c.text), c.local) << c.text;
        EXPECT_EQ(Addr_IsValid(c.text), c.valid) << c.text;
    }
    EXPECT_THAT(Addr_MakeMsgId(board), testing::MatchesRegex("[A-Za-z0-9+]{16}\\.2EFC62CC@test\\.example\\.org"));
}

TEST_F(AddressTest, ParsesFidoAddresses) {
    // An empty second text means that the parse must fail. The node 40000 would not fit a signed
    // 16-bit number.
    const std::pair<const char*, const char*> cases[] = {
        {"Joe_Doe@2:240/5853", "JoeDoe@2:240/5853.0"},
        {"Joe@2:240/40000.7", "Joe@2:240/40000.7"},
        {"Joe@p1.F2.n3.z4.fidonet.local", "Joe@4:3/2.1"},
        {"Joe@f2.n3", ""},
        {"Joe@example.org", ""},
        {"Joe@2:x/1", ""},
        {"@2:240/1", ""},
    };
    for (const auto& [text, written] : cases) {
        const auto parsed = Addr_ParseFido(text);
        EXPECT_EQ(parsed ? Addr_FidoText(parsed->name, parsed->address) : "", written) << text;
    }
}

TEST_F(AddressTest, ChoosesTheOwnFidoAddress) {
    // Zone 9 must find nothing here: one line for it starts with a semicolon, the other follows no
    // @NEXTAKA. Its query therefore falls back on 2:240/1 and logs the miss.
    PutFile(
        "C:\\BOX\\FIDOAKA.CFG",
        "@NEXTAKA\nForAkaNr: 1\nUseAka: 2:240/1\n@nextaka\n;ForZone: 9\nforzone : 21\nForAkaNr:2\nUseAka: 21:1/5.3\n"
        "\nForZone: 9\nUseAka: 9:9/9\n");
    EXPECT_EQ(Addr_UserFidoForText(board, alice, "Joe@21:7/7"), "Alice Archer@21:1/5.3");
    EXPECT_EQ(Addr_UserFidoForText(board, alice, "Joe@9:7/7"), "Alice Archer@2:240/1.0");
    EXPECT_THAT(LogText(), testing::HasSubstr("for zone 9"));
    EXPECT_EQ(Addr_UserFidoForArea(board, alice, {.akaNumber = 2}), "Alice Archer@21:1/5.3");
}

}  // namespace
}  // namespace vlm
