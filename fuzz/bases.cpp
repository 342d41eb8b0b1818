/*
 * Turns an input into the files of one area and then puts its base through reading, copying,
 * changing and packing. A seed is the number of an area followed by its joined files, and a run
 * takes it apart in the same order. Each run first restores the sandbox, so nothing carries over
 * from the input before. Damaged files may make a base refuse to open or to copy, and that is no
 * failure. The results of the reading calls are dropped, as making the calls is the test.
 */
#include "bases.h"

#include <array>
#include <tuple>

#include "areas/factory.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_names.h"
#include "foundation/records/databases.h"

namespace vlm::fuzz {
namespace {

// Goes from 0 up to and including `last`, so the enum needs values without gaps, and a new last
// value must be put in at the call.
template <typename Enum, typename Use>
void ForEach(Enum last, Use use) {
    for (int value = 0; value <= static_cast<int>(last); ++value) use(static_cast<Enum>(value));
}

void ReadEntry(AreaBase& base, CachedFile& exported) {
    base.GetFrom(true);
    base.OpenText();
    base.GetFrom(false);
    base.GetWholeSubject();
    base.GetSubject(true, 40, true);
    base.GetFirstKeyword();
    base.IsGone();
    base.IsExpired(2, 30);
    ForEach(DateKind::OrigCreated, [&](DateKind kind) { base.GetDate(kind); });
    ForEach(EntryFlag::OnCd, [&](EntryFlag flag) { base.HasFlag(flag); });
    // Each call yields the next line of that kind, and an empty one ends the loop.
    ForEach(HeaderLine::Summary, [&](HeaderLine line) {
        // There is but one Fido recipient, and a Fido-style base answers with it every time.
        while (!base.GetLine(line).empty() && line != HeaderLine::FidoTo) {
        }
    });
    // Reads each part in two ways: line by line to its end, then in blocks of 100 bytes from the
    // middle.
    ForEach(TextPart::Header, [&](TextPart part) {
        while (!base.EndOfPart(part)) base.ReadLine(part);
        base.SetPos(base.GetSize(part) / 2, part);
        for (std::array<char, 100> block{}; base.ReadBlock(block, part) > 0;) {
        }
    });
    base.Export(exported);
    base.Export(exported, {.raw = true});
}

void ReadAll(AreaBase& base) {
    CachedFile exported;
    Require(exported.Open("C:\\EXPORT.TXT"), "the drive takes a file");
    for (bool found = base.Seek(1); found; found = base.Next()) ReadEntry(base, exported);
    // Walks back from the last entry without reading, to try the other direction. An empty base
    // finds nothing and skips both loops.
    for (bool found = base.Seek(base.Count()); found;) found = base.Prev();
    base.CrunchByDate(0);
}

// The target may be null, when its base did not open. A refusal at any step ends the copy and is
// ignored.
void Copy(AreaBase& source, AreaBase* target, const UserRec& user) {
    if (target == nullptr || !source.Seek(1)) return;
    source.OpenText();
    std::ignore = target->InitNew() && target->CopyFrom({source, user}) && target->WriteNew();
}

void ChangeAndPack(AreaBase& base) {
    if (base.Seek(1)) {
        base.SetSubject("Changed");
        base.SetLocked(true);
        base.RewriteHeader();
    }
    // A base with a single entry gets the change but no deletion.
    if (base.Seek(2)) {
        base.DeleteEntry();
        base.RewriteHeader();
    }
    if (!base.PackBegin()) return;
    for (bool found = base.Seek(1); found; found = base.Next()) {
        // Packing keeps just what is copied, so the deleted entry is left out here.
        if (!base.IsDeleted()) base.PackCopy();
    }
    std::ignore = base.PackEnd();
}

}  // namespace

void BaseTarget::AddArea(const std::string& name, const std::vector<std::string>& masks) {
    const std::string directory = Base_OpenByName(sandbox_.databases(), name, OpenMode::Single)->GetPath();
    Area& area = areas_.emplace_back(Area{name});
    for (const std::string& mask : masks) {
        // A mask with a directory is taken as it is; "*.MSG" alone gets the area's own path in
        // front.
        const auto files = FilesOf(Dos_ExtractDir(mask).empty() ? Dos_ExtractDir(directory) + mask : mask);
        Require(!files.empty(), "an area has its files");
        area.files.insert(area.files.end(), files.begin(), files.end());
    }
}

Inputs BaseTarget::Seeds() {
    Inputs seeds;
    // The number of seeds so far equals the index of this area, which is what the run looks up.
    for (const Area& area : areas_) seeds.push_back(Choice(seeds.size()) + JoinFiles(area.files));
    return seeds;
}

void BaseTarget::Run(std::string_view input) {
    sandbox_.Restore();
    // The choice comes off the front of the input before the rest is spread over the area's files.
    const Area& area = areas_[TakeChoice(input, areas_.size())];
    SpreadOverFiles(input, area.files);

    Databases& databases = sandbox_.databases();
    Require(User_Open(databases) && Area_Open(databases), "the databases open");
    const auto open = [&](std::string_view name, OpenMode mode) { return Base_OpenByName(databases, name, mode); };
    const UserRec user = User_Read(*databases.users, "ANNA").value();
    // This base lives only inside the if, so it is closed before the area is opened again for
    // writing. The targets of the copies are temporaries that last until their call returns.
    if (const auto base = open(area.name, OpenMode::ReadMany)) {
        ReadAll(*base);
        Copy(*base, open("/NET/ZCONNECT", OpenMode::Single).get(), user);
        Copy(*base, open(area.name, OpenMode::Single).get(), user);
    }
    if (const auto base = open(area.name, OpenMode::WriteMany)) ChangeAndPack(*base);
}

}  // namespace vlm::fuzz
