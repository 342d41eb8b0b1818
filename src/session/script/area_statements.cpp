// The area that a script has opened, and its current entry.
#include <cstdint>
#include <string>

#include "areas/area_base.h"
#include "areas/factory.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"
#include "session/session.h"

namespace vlm {

template <>
struct ScriptArg<AreaBase&> {
    static AreaBase* Read(BoxScript& run) { return Script_Need(run, run.openArea, script_error::kNoArea); }
};

namespace {

using std::int32_t;
using std::string;

bool OpenArea(BoxScript& run, const string& target, const ScriptWord& /*unused*/) {
    if (run.openArea) {
        Script_FileError(run, script_error::kAreaOpen);
        return false;
    }
    run.openArea = Base_OpenByName(run.session.databases(), target, OpenMode::ReadMany, &run.session.user());
    return run.openArea != nullptr;
}

void AddBaseStatements(BoxStatements& table) {
    table.Add(11000, OpenArea);
    table.Add(11010, [](BoxScript& run, AreaBase&) { run.openArea.reset(); });
    table.Add(11020, [](AreaBase& area) { return area.GetName(); });
    table.Add(11030, [](AreaBase& area, const string& directory, int32_t number, bool all) {
        area.Erase(directory, number, all);
    });
    table.Add(11040, [](AreaBase& area, const string& directory, int32_t number) { area.MoveTo(directory, number); });
    table.Add(11050, [](AreaBase& area) { return area.Count(); });
    table.Add(11060, [](AreaBase& area) { return area.GetNumber(); });
    table.Add(11070, [](AreaBase& area) { return area.GetPath(); });
    table.Add(11080, [](AreaBase& area, int32_t /*unused*/, int32_t date) { return area.CrunchByDate(date); });
    table.Add(11090,
              [](AreaBase& area, int32_t first, int32_t second, int32_t third) { area.Notify(first, second, third); });
    table.Add(11100, [](AreaBase& area) { return area.CurNum(); });
    table.Add(11120, [](AreaBase& area, int32_t entry) { return area.Seek(entry); });
    table.Add(11130, [](AreaBase& area) { return area.Next(); });
    table.Add(11140, [](AreaBase& area) { return area.Prev(); });
}

void AddEntryStatements(BoxStatements& table) {
    table.Add(11150, [](AreaBase& area) { area.OpenText(); });
    table.Add(11180, [](AreaBase& area) { area.RewriteHeader(); });
    table.Add(11190, [](AreaBase& area) { area.DeleteEntry(); });
    table.Add(11200, [](AreaBase& area, const string& file, bool onCd) { area.SetTextFile(file, onCd); });
    table.Add(11210, [](AreaBase& area, const string& sender) { area.SetFrom(sender); });
    table.Add(11220, [](AreaBase& area, const string& text, bool restart) { area.SetSubject(text, restart); });
    table.Add(11230, [](AreaBase& area, int32_t cost) { area.SetCost(cost); });
    table.Add(11240, [](AreaBase& area, int32_t date) { area.SetDate(date, DateKind::Stored); });
    table.Add(11250, [](AreaBase& area, const string& name) { area.SetFileName(name); });
    table.Add(11260, [](AreaBase& area, int32_t count) { area.SetDownloads(count); });
    table.Add(11270, [](AreaBase& area, bool stored) { return area.GetFrom(stored); });
    table.Add(11280, [](AreaBase& area, bool stored, Byte width, bool restart) {
        return area.GetSubject(stored, width, restart);
    });
    table.Add(11290, [](AreaBase& area) { return area.GetCost(); });
    table.Add(11300, [](AreaBase& area) { return area.GetDate(DateKind::Stored); });
    table.Add(11310, [](AreaBase& area) { return area.GetFilePath(); });
    table.Add(11320, [](AreaBase& area) { return area.GetFileName(); });
    table.Add(11330, [](AreaBase& area) { return area.GetDownloads(); });
    table.Add(11515, [](AreaBase& area) { return area.IsOnCd(); });
    table.Add(11520, [](AreaBase& area) { return area.ReadLine(TextPart::Body); });
    table.Add(11530, [](AreaBase& area, int32_t position) { area.SetPos(position, TextPart::Body); });
    table.Add(11540, [](AreaBase& area) { return area.GetPos(TextPart::Body); });
    table.Add(11550, [](AreaBase& area) { return area.EndOfPart(TextPart::Body); });
    table.Add(11560, [](AreaBase& area) { return area.GetContentType() == ContentType::Text; });
}

template <EntryFlag Which>
void AddFlag(BoxStatements& table, StatementCode setter, StatementCode test) {
    table.Add(setter, [](AreaBase& area, bool on) { area.SetFlag(Which, on); });
    table.Add(test, [](AreaBase& area) { return area.HasFlag(Which); });
}

}  // namespace

void Script_AddAreaStatements(BoxStatements& table) {
    AddBaseStatements(table);
    AddEntryStatements(table);
    AddFlag<EntryFlag::Deleted>(table, 11340, 11430);
    AddFlag<EntryFlag::Unlisted>(table, 11350, 11440);
    AddFlag<EntryFlag::Free>(table, 11360, 11450);
    AddFlag<EntryFlag::NotAvail>(table, 11370, 11460);
    AddFlag<EntryFlag::Missing>(table, 11380, 11470);
    AddFlag<EntryFlag::NoTime>(table, 11390, 11480);
    AddFlag<EntryFlag::Locked>(table, 11400, 11490);
    AddFlag<EntryFlag::Withheld>(table, 11410, 11500);
    AddFlag<EntryFlag::Unread>(table, 11420, 11510);
}

}  // namespace vlm
