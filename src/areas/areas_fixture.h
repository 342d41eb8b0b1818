// A small board for the tests of the area bases: box TEST in example.org, Fido node 2:240/5853, the users SYSOP and
// ALICE, and areas as a test adds them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "areas/factory.h"
#include "foundation/foundation_fixture.h"
#include "foundation/isam/engine.h"
#include "foundation/isam/matrices.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/defaults.h"
#include "foundation/records/mail_recs.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {

// Gives each test a board of its own with open user and area databases. The constructor writes the
// configuration and directories first, starts the ISAM engine and only then opens the databases.
// Tests then make an area with AddArea, open it with Open and work through the static helpers,
// which use nothing but the AreaBase interface and so serve every type of base.
class AreasTest : public FoundationTest {
protected:
    using Texts = std::vector<std::string>;

    AreasTest() {
        board.globData.boxName = "TEST";
        board.globData.domains = "example.org";
        board.globData.netmailArea = "/NETMAIL";
        board.globData.timeZone = 1;
        board.portData.multiPort = true;
        for (const std::string folder : {"HDR", "IDX", "TXT", "CD"}) PutDirectory("C:\\BOX\\" + folder);
        PutFile("C:\\BOX\\FIDOAKA.CFG", "@NEXTAKA\r\nForZone: 2\r\nForAkaNr: 1\r\nUseAka: 2:240/5853\r\n");
        EXPECT_TRUE(DbFile_Write(board, NetSortRec{.queueFile = "QUEUE.PUF"}));
        EXPECT_TRUE(Isam_Init(IsamLockMode::Dos, kIsamMinPageBuffers));
        EXPECT_TRUE(XyDb_CreateEmpty("C:\\BOX\\FORWARD") && XyDb_CreateEmpty("C:\\BOX\\USERNEWS"));
        EXPECT_TRUE(User_Open(databases) && Area_Open(databases));
        sysop = AddUser("SYSOP", "Sam Sysop");
        // Set on the returned copy after AddUser has stored the record, so this line does not
        // change the database.
        sysop.sysop = true;
        alice = AddUser("ALICE", "Alice Archer");
    }
    ~AreasTest() override {
        // The reverse of the constructor: the databases are closed while the ISAM engine still
        // runs.
        User_Close(databases);
        Area_Close(databases);
        databases.xferTotals.Close();
        Isam_Exit();
    }

    UserRec AddUser(std::string_view name, std::string_view realName) {
        UserRec user = InitUserRec(board);
        user.name = name;
        user.realName = realName;
        EXPECT_TRUE(User_Add(*databases.users, user));
        return user;
    }

    // The n-th area is number 0n000000, and "/X" lies in C:\X\.
    AreaRec AddArea(const std::string& name, AreaType type) {
        AreaRec area = InitAreaRec(board);
        area.name = name;
        area.type = type;
        // Counted up before use, so the first area gets base number 1 and the number "01000000".
        area.baseNumber = ++areaCount_;
        area.number = Str_LongToZeroText(areaCount_, 2) + "000000";
        const bool namedByFile = type == AreaType::Squish || type == AreaType::Jam;
        area.dir = "C:\\" + name.substr(1) + (namedByFile ? "\\BASE" : "\\");
        EXPECT_TRUE(Area_Add(*databases.areas, area));
        return area;
    }

    // The result is null when the base cannot be opened, so tests that expect this must check it
    // before use.
    AreaBasePtr Open(const AreaRec& area, OpenMode mode = OpenMode::Single) { return Base_Open(databases, area, mode); }

    // A message with `content` as its text, or a file entry whose file holds it.
    [[nodiscard]] bool Add(AreaBase& base, const std::string& subject, const std::string& content = "Text\r\n",
                           const std::string& fileName = "") {
        const bool binary = Base_IsFileBase(base) || !fileName.empty();
        // The source file has a fixed name in the port's temporary directory. Ports that add
        // entries at the same time therefore need different directories, or they overwrite each
        // other's content.
        const std::string source = base.board().portData.tempDir.str() + "SOURCE.BIN";
        if (binary && platform::WriteWholeFile(source, content) != platform::DosError::None) return false;
        // InitNew begins the entry, the setters fill it and WriteNew stores it; a WriteNew without
        // InitNew is refused.
        if (!base.InitNew()) return false;
        base.SetFrom(base.UserAddress(alice, base.GetName()));
        base.SetFidoTo("All");
        base.SetSubject(subject);
        base.SetDate(Date_Now(), DateKind::Created);
        if (binary) {
            // Without a name, the file is called after the first word of the subject, cut to eight
            // characters: "BBB is short" gives BBB.BIN. A subject without a space is cut at eight
            // as well, because find then returns the largest possible number.
            base.SetFileName(fileName.empty() ? subject.substr(0, std::min<std::size_t>(8, subject.find(' '))) + ".BIN"
                                              : fileName);
            base.SetTextFile(source, false);
        } else {
            base.WriteBlock(content, TextPart::Body);
        }
        return base.WriteNew();
    }

    static std::string PartOf(AreaBase& base, TextPart part) {
        base.OpenText();
        std::string text;
        // The text comes in pieces of up to 100 bytes, and a count of zero ends it.
        std::array<char, 100> block{};
        while (const std::size_t count = base.ReadBlock(block, part)) text.append(block.data(), count);
        return text;
    }

    // The current entry's file, or its text.
    static std::string ContentOf(AreaBase& base) {
        return base.GetContentType() == ContentType::Binary ? GetFile(base.GetFullFileName())
                                                            : PartOf(base, TextPart::Body);
    }

    // Of the entries that are not deleted.
    static Texts Subjects(AreaBase& base) {
        Texts subjects;
        // Seek(1) is also the way to the first entry where numbering starts later, as in a FidoMsg
        // base, whose first entry is number 2.
        for (bool found = base.Seek(1); found; found = base.Next()) {
            base.OpenText();
            if (!base.IsDeleted()) subjects.push_back(base.GetWholeSubject());
        }
        return subjects;
    }

    // Drops the deleted entries.
    [[nodiscard]] static bool Pack(AreaBase& base) {
        if (!base.PackBegin()) return false;
        for (bool found = base.Seek(1); found; found = base.Next()) {
            // The result of a single copy is ignored here, since a failed copy has to make PackEnd
            // return false.
            if (!base.IsDeleted()) base.PackCopy();
        }
        return base.PackEnd();
    }

    [[nodiscard]] static bool Delete(AreaBase& base, std::int32_t entry) {
        if (!base.Seek(entry)) return false;
        // DeleteEntry works on the entry in memory, and the result is that of RewriteHeader, which
        // writes it back.
        base.DeleteEntry();
        return base.RewriteHeader();
    }

    Databases databases{board};
    UserRec sysop;
    UserRec alice;

private:
    int areaCount_ = 0;
};

}  // namespace vlm
