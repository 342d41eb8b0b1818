// The area that a script has opened, and its current entry.
#include <cstdint>
#include <string>
#include <string_view>

#include "areas/area_base.h"
#include "areas/factory.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"
#include "session/session.h"

namespace vlm {

// Gives a statement's AreaBase& parameter the area that the run has open; nothing is read from the
// script's text for it. Null, with the error reported, when no area is open.
template <>
struct ScriptArg<AreaBase&> {
    static AreaBase* Read(BoxScript& run) { return Script_Need(run, run.openArea, script_error::kNoArea); }
};

namespace {

using std::int32_t;
using std::string;

// One area at a time: a second AREAOPEN is an error until AREACLOSE, and the first area stays
// open. The word after the target has to be in the script, but it has no effect.
bool OpenArea(BoxScript& run, const string& target, const ScriptWord& /*unused*/) {
    if (run.openArea) {
        Script_FileError(run, script_error::kAreaOpen);
        return false;
    }
    run.openArea = Base_OpenByName(run.session.databases(), target, OpenMode::ReadMany, &run.session.user());
    // An area that cannot be opened gives the script false and no error here. The error comes with
    // the next statement that needs the area.
    return run.openArea != nullptr;
}

void AddBaseStatements(BoxStatements& table) {
    // The only statement here that works without an open area. Its code lies just below 11010,
    // where the range begins in which BoxScript::RunStatement demands one even for a code that has
    // no statement.
    table.Add(11000, "AREAOPEN", OpenArea);
    // The unused parameter is there for its check: closing with no area open is reported like any
    // other use of a missing area.
    table.Add(11010, "AREACLOSE", [](BoxScript& run, AreaBase&) { run.openArea.reset(); });
    table.Add(11020, "AREANAME", [](AreaBase& area) { return area.GetName(); });
    table.Add(11030, "AREAERASE", [](AreaBase& area, const string& directory, int32_t number, bool all) {
        area.Erase(directory, number, all);
    });
    table.Add(11040, "AREAMOVE",
              [](AreaBase& area, const string& directory, int32_t number) { area.MoveTo(directory, number); });
    table.Add(11050, "AREACOUNT", [](AreaBase& area) { return area.Count(); });
    table.Add(11060, "AREANUMBER", [](AreaBase& area) { return area.GetNumber(); });
    table.Add(11070, "AREAPATH", [](AreaBase& area) { return area.GetPath(); });
    // The first number is read and ignored, so a script must still write both; the date is the
    // second.
    table.Add(11080, "AREALASTBEFORE",
              [](AreaBase& area, int32_t /*unused*/, int32_t date) { return area.CrunchByDate(date); });
    table.Add(11090, "AREANOTIFY",
              [](AreaBase& area, int32_t first, int32_t second, int32_t third) { area.Notify(first, second, third); });
    // Code 11110, which would come next, has no statement. BoxScript::RunStatement lets it do
    // nothing as long as an area is open, and so it does with 11160 and 11170 further down.
    table.Add(11100, "ENTRYNUMBER", [](AreaBase& area) { return area.CurNum(); });
    table.Add(11120, "ENTRYSEEK", [](AreaBase& area, int32_t entry) { return area.Seek(entry); });
    table.Add(11130, "ENTRYNEXT", [](AreaBase& area) { return area.Next(); });
    table.Add(11140, "ENTRYPREV", [](AreaBase& area) { return area.Prev(); });
}

// These work on the entry at which the area stands, so a script moves there first with ENTRYSEEK,
// ENTRYNEXT or ENTRYPREV.
void AddEntryStatements(BoxStatements& table) {
    table.Add(11150, "ENTRYOPENTEXT", [](AreaBase& area) { area.OpenText(); });
    table.Add(11180, "ENTRYWRITE", [](AreaBase& area) { area.RewriteHeader(); });
    table.Add(11190, "ENTRYDELETE", [](AreaBase& area) { area.DeleteEntry(); });
    table.Add(11200, "ENTRYSETFILE",
              [](AreaBase& area, const string& file, bool onCd) { area.SetTextFile(file, onCd); });
    table.Add(11210, "ENTRYSETFROM", [](AreaBase& area, const string& sender) { area.SetFrom(sender); });
    table.Add(11220, "ENTRYSETSUBJECT",
              [](AreaBase& area, const string& text, bool restart) { area.SetSubject(text, restart); });
    table.Add(11230, "ENTRYSETCOST", [](AreaBase& area, int32_t cost) { area.SetCost(cost); });
    // Uses the same kind of date as ENTRYDATE, so a script can take the date of one entry and give
    // it to another without converting it.
    table.Add(11240, "ENTRYSETDATE", [](AreaBase& area, int32_t date) { area.SetDate(date, DateKind::Stored); });
    table.Add(11250, "ENTRYSETFILENAME", [](AreaBase& area, const string& name) { area.SetFileName(name); });
    table.Add(11260, "ENTRYSETDOWNLOADS", [](AreaBase& area, int32_t count) { area.SetDownloads(count); });
    table.Add(11270, "ENTRYFROM", [](AreaBase& area, bool stored) { return area.GetFrom(stored); });
    table.Add(11280, "ENTRYSUBJECT", [](AreaBase& area, bool stored, Byte width, bool restart) {
        return area.GetSubject(stored, width, restart);
    });
    table.Add(11290, "ENTRYCOST", [](AreaBase& area) { return area.GetCost(); });
    table.Add(11300, "ENTRYDATE", [](AreaBase& area) { return area.GetDate(DateKind::Stored); });
    table.Add(11310, "ENTRYFILEPATH", [](AreaBase& area) { return area.GetFilePath(); });
    table.Add(11320, "ENTRYFILENAME", [](AreaBase& area) { return area.GetFileName(); });
    table.Add(11330, "ENTRYDOWNLOADS", [](AreaBase& area) { return area.GetDownloads(); });
    // The codes between 11330 and this one belong to the flags, which Script_AddAreaStatements
    // adds through AddFlag.
    table.Add(11515, "ENTRYISONCD", [](AreaBase& area) { return area.IsOnCd(); });
    // Reading, setting the position, asking for it and testing for the end all name the body. They
    // have to agree on the part, or ENTRYEOF would not tell when a loop of ENTRYREADLINE is done.
    table.Add(11520, "ENTRYREADLINE", [](AreaBase& area) { return area.ReadLine(TextPart::Body); });
    table.Add(11530, "ENTRYSETPOS", [](AreaBase& area, int32_t position) { area.SetPos(position, TextPart::Body); });
    table.Add(11540, "ENTRYPOS", [](AreaBase& area) { return area.GetPos(TextPart::Body); });
    table.Add(11550, "ENTRYEOF", [](AreaBase& area) { return area.EndOfPart(TextPart::Body); });
    table.Add(11560, "ENTRYISTEXT", [](AreaBase& area) { return area.GetContentType() == ContentType::Text; });
}

// Adds the pair of statements that sets and tests one flag. The flag is a template parameter, so
// the two lambdas can use it without capturing anything.
template <EntryFlag Which>
void AddFlag(BoxStatements& table, StatementCode setter, std::string_view setterWord, StatementCode test,
             std::string_view testWord) {
    table.Add(setter, setterWord, [](AreaBase& area, bool on) { area.SetFlag(Which, on); });
    table.Add(test, testWord, [](AreaBase& area) { return area.HasFlag(Which); });
}

}  // namespace

void Script_AddAreaStatements(BoxStatements& table) {
    AddBaseStatements(table);
    AddEntryStatements(table);
    // The setters run from 11340 to 11420 and the tests from 11430 to 11510, both in steps of ten,
    // so a flag's test is its setter's code plus 90: 11340 and 11430 for Deleted.
    AddFlag<EntryFlag::Deleted>(table, 11340, "ENTRYSETDELETED", 11430, "ENTRYISDELETED");
    AddFlag<EntryFlag::Unlisted>(table, 11350, "ENTRYSETUNLISTED", 11440, "ENTRYISUNLISTED");
    AddFlag<EntryFlag::Free>(table, 11360, "ENTRYSETFREE", 11450, "ENTRYISFREE");
    AddFlag<EntryFlag::NotAvail>(table, 11370, "ENTRYSETUNAVAILABLE", 11460, "ENTRYISUNAVAILABLE");
    AddFlag<EntryFlag::Missing>(table, 11380, "ENTRYSETMISSING", 11470, "ENTRYISMISSING");
    AddFlag<EntryFlag::NoTime>(table, 11390, "ENTRYSETNOTIME", 11480, "ENTRYISNOTIME");
    AddFlag<EntryFlag::Locked>(table, 11400, "ENTRYSETLOCKED", 11490, "ENTRYISLOCKED");
    AddFlag<EntryFlag::Withheld>(table, 11410, "ENTRYSETWITHHELD", 11500, "ENTRYISWITHHELD");
    AddFlag<EntryFlag::Unread>(table, 11420, "ENTRYSETUNREAD", 11510, "ENTRYISUNREAD");
}

}  // namespace vlm
