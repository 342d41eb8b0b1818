/*
 * Builds the bytes of the board's records in memory from the parsed sections; nothing is written
 * to disk here. Each section is matched to a row of the kind table, whose form decides which
 * record or records its heading selects. Records of flat files collect in a map ordered by file,
 * sub and number, entries of indexed databases in a list, and directories as plain sections. A new
 * record starts from defaults that are computed from the plan as filled so far, so the order in
 * which kinds are applied affects the result. The first mistake throws InstallError out of the
 * constructor, so a half-filled plan never reaches a caller.
 */
#include "install/board_plan.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "foundation/records/com_port_rec.h"
#include "foundation/records/command_rec.h"
#include "foundation/records/defaults.h"
#include "foundation/records/event_rec.h"
#include "foundation/records/field_table.h"
#include "foundation/records/isdn_ext_rec.h"
#include "foundation/records/mail_recs.h"
#include "foundation/records/modem_profile_rec.h"
#include "foundation/records/system_rec.h"
#include "foundation/records/table_recs.h"
#include "foundation/records/transfer_rec.h"
#include "foundation/records/user_table_recs.h"
#include "foundation/records/xfer_totals_rec.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "install/install_error.h"
#include "platform/codepage.h"

namespace vlm {
namespace {

// How a heading selects its record: Single takes no key, PerPort a choice of ports, Table a record
// number or nothing, PortTable the same with an optional "port N" at the end, Entry the key
// fields, and Directory a path.
enum class Form { Single, PerPort, Table, PortTable, Entry, Directory };

// The defaults depend on what `board` holds at the time of the call, so the same type can start
// differently early and late in the plan.
template <Stored Rec>
std::string Fresh(const Board& board) {
    return Record_Bytes(InitRecord<Rec>(board));
}

// Two plain function pointers hide the record's type, so that kinds with different records fit in
// one table. Both are null for "directory", which Apply handles without calling either.
struct RecordType {
    const FieldTable& (*fields)() = nullptr;
    std::string (*fresh)(const Board&) = nullptr;
};

template <Stored Rec>
constexpr RecordType kType{Rec::Fields, Fresh<Rec>};

// Parses one value into the record's bytes, in place. A field with several elements must be given
// an index, so that a forgotten one is refused instead of changing some element by default.
void Assign(const FieldTable& fields, std::string& bytes, const Assignment& assignment) {
    const std::string name = platform::Cp437ToUtf8(assignment.name);
    const Field* field = fields.Find(assignment.name);
    if (field == nullptr) throw InstallError(assignment.place, "this record has no field \"" + name + "\"");
    if (field->count > 1 && assignment.index == Assignment::kNoIndex) {
        throw InstallError(assignment.place, name + " needs an index");
    }

    // An index below 1 addresses the whole field. With a count of 3, index 0 runs through 1, 2 and
    // 3, while index 2 sets just the second element. An index above the count is not caught here
    // but goes to Parse as it is.
    const bool every = assignment.index < 1;
    for (int index = every ? 1 : assignment.index, last = every ? field->count : index; index <= last; ++index) {
        if (const auto refusal = field->Parse(bytes, assignment.value, index)) {
            throw InstallError(assignment.place, name + ": " + *refusal);
        }
    }
}

// Works on its own copy, because the same section may be applied to several ports and each needs
// the placeholders intact. For port 3, "{port}" becomes "3" and "{nn}" becomes "03".
Assignment ForPort(Assignment assignment, int port) {
    assignment.value = Str_ReplaceAll(assignment.value, "{port}", std::to_string(port));
    assignment.value = Str_ReplaceAll(assignment.value, "{nn}", Str_LongToZeroText(port, 2));
    return assignment;
}

}  // namespace

// One row of the kind table. `file` has a meaning just for the flat forms; entries are told apart
// by `name` instead. The number of words in `keyFields` decides how a heading is split.
struct BoardPlan::Kind {
    std::string_view name;
    Form form;
    RecordType type;
    DbFileId file{};
    std::string_view keyFields = {};  // of an entry: what its heading gives
    std::string_view linkName = {};   // of an entry: the line that names an area
};

BoardPlan::BoardPlan(std::span<const Section> sections, int lines) : lines_(lines) {
    // New users and areas take their defaults from the first two, so the kinds are applied in this order.
    static constexpr auto kKinds = std::to_array<Kind>({
        {"global", Form::Single, kType<GlobDataRec>, DbFileId::GlobData},
        {"port", Form::PerPort, kType<PortDataRec>, DbFileId::PortData},
        {"mailer", Form::PerPort, kType<MailerRec>, DbFileId::Mailer},
        {"comport", Form::PerPort, kType<ComPortRec>, DbFileId::ComPort},
        {"modem", Form::PerPort, kType<ModemProfileRec>, DbFileId::Modem},
        {"netsort", Form::Single, kType<NetSortRec>, DbFileId::NetSort},
        {"domain", Form::Single, kType<DomainConfigRec>, DbFileId::Domain},
        {"msgid", Form::Single, kType<MsgIdRec>, DbFileId::MsgId},
        {"user-flags", Form::Single, kType<FlagNamesRec>, DbFileId::UserFlags},
        {"area-flags", Form::Single, kType<FlagNamesRec>, DbFileId::AreaFlags},
        {"packer", Form::PortTable, kType<PackerRec>, DbFileId::Packer},
        {"transfer", Form::PortTable, kType<TransferRec>, DbFileId::Transfer},
        {"door", Form::PortTable, kType<DoorRec>, DbFileId::Door},
        {"isdn", Form::PortTable, kType<IsdnExtRec>, DbFileId::IsdnExt},
        {"user-time", Form::Table, kType<UserTimeRec>, DbFileId::UserTime},
        {"user-ratio", Form::Table, kType<UserRatioRec>, DbFileId::UserRatio},
        {"user-cost", Form::Table, kType<UserCostRec>, DbFileId::UserCost},
        {"user-crunch", Form::Table, kType<UserCrunchRec>, DbFileId::UserCrunch},
        {"system-cost", Form::Table, kType<SysCostRec>, DbFileId::SysCost},
        {"charset", Form::Table, kType<CharsetRec>, DbFileId::Charset},
        {"language", Form::Table, kType<LanguageRec>, DbFileId::Language},
        {"extcall", Form::Table, kType<ExtCallRec>, DbFileId::ExtCall},
        {"cdrom", Form::Table, kType<CdRomRec>, DbFileId::CdRom},
        {"channel", Form::Table, kType<ChatChannelRec>, DbFileId::ChatChannel},
        {"fkey", Form::Table, kType<FunctionKeyRec>, DbFileId::FunctionKey},
        {"user-template", Form::Table, kType<UserRec>, DbFileId::UserTemplate},
        {"area-template", Form::Table, kType<AreaRec>, DbFileId::AreaTemplate},
        {"system-template", Form::Table, kType<SystemRec>, DbFileId::SystemTemplate},
        {"area", Form::Entry, kType<AreaRec>, {}, "name"},
        {"user", Form::Entry, kType<UserRec>, {}, "name", "subscribe"},
        {"system", Form::Entry, kType<SystemRec>, {}, "shortName", "forward"},
        {"command", Form::Entry, kType<CommandRec>, {}, "word"},
        {"event", Form::Entry, kType<EventRec>, {}, "name"},
        {"tariff", Form::Entry, kType<CostRec>, {}, "prefix"},
        {"member", Form::Entry, kType<XferTotalsRec>, {}, "userName account"},
        {"directory", Form::Directory},
    });

    // Unknown kinds are looked for before anything is applied. The loop below picks sections by
    // name and would pass over a misspelt one without a word.
    for (const Section& section : sections) {
        if (std::ranges::find(kKinds, section.kind, &Kind::name) == kKinds.end()) {
            throw InstallError(section.place,
                               "no kind of record is called \"" + platform::Cp437ToUtf8(section.kind) + "\"");
        }
    }
    // Sections of one kind keep their order in the input, so a later section for the same record
    // overrides fields that an earlier one set.
    for (const Kind& kind : kKinds) {
        for (const Section& section : sections) {
            if (section.kind == kind.name) Apply(kind, section);
        }
    }
}

// Reads the plan itself. While the constructor runs, the port and global records are all zeros
// until their sections have been applied, and defaults made before then see those zeros.
Board BoardPlan::BoardOf(int port) const {
    return {port, std::string(kDataDir), Get<PortDataRec>({DbFileId::PortData, port}),
            Get<GlobDataRec>({DbFileId::GlobData})};
}

// Turns the heading into a place or a list of places; the fields are then filled by ApplyFlat or
// ApplyEntry.
void BoardPlan::Apply(const Kind& kind, const Section& section) {
    switch (kind.form) {
        case Form::Single:
            if (!section.key.empty()) throw InstallError(section.place, "there is only one such record");
            return ApplyFlat(kind, section, {kind.file});
        case Form::PerPort:
            // The port becomes the `sub` of the place, so each selected port gets a record of its
            // own.
            for (const int port : PortsOf(section, section.key)) ApplyFlat(kind, section, {kind.file, port});
            return;
        case Form::Table:
        case Form::PortTable:
            return ApplyFlat(kind, section, TablePlace(kind, section));
        case Form::Entry:
            return ApplyEntry(kind, section);
        case Form::Directory:
            if (!section.assignments.empty()) throw InstallError(section.place, "a directory has no fields");
            return directories_.push_back(section);
    }
}

// The first section for a place creates the record and later ones change it, so a section may give
// just the fields that differ. Port placeholders are replaced only where `sub` is a port;
// elsewhere they stay in the value as typed.
void BoardPlan::ApplyFlat(const Kind& kind, const Section& section, FlatPlace place) {
    if (!flat_.contains(place)) flat_.emplace(place, kind.type.fresh(BoardOf(toolsPort())));
    for (const Assignment& assignment : section.assignments) {
        Assign(kind.type.fields(), flat_.at(place), place.sub > 0 ? ForPort(assignment, place.sub) : assignment);
    }
}

// A kind with one key field takes the whole heading as its key, spaces included. With two, as for
// "member", the heading must have exactly two words: "SYSOP 1" gives userName "SYSOP" and account
// "1".
void BoardPlan::ApplyEntry(const Kind& kind, const Section& section) {
    const auto keyFields = Str_Words(kind.keyFields);
    const auto keys = keyFields.size() > 1 ? Str_Words(section.key) : std::vector{section.key};
    if (section.key.empty() || keys.size() != keyFields.size()) {
        throw InstallError(section.place, "the heading must give: " + std::string(kind.keyFields));
    }

    // The search goes by the heading's key without regard to case, not by the record's fields.
    // "Sysop" and "SYSOP" therefore share one entry, even if a line has since changed the name
    // field.
    auto entry = std::ranges::find_if(entries_, [&](const PlannedEntry& other) {
        return other.kind == kind.name && Str_EqualNoCase(other.key, section.key);
    });
    // New entries go to the end, so the databases are later filled in the order of the first
    // headings.
    if (entry == entries_.end()) {
        entry =
            entries_.insert(entry, {section.kind, section.key, section.place, kind.type.fresh(BoardOf(toolsPort()))});
        // The key passes through the same parsing as ordinary lines, so a bad key is reported at
        // the heading. This happens once, on creation.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Assign(kind.type.fields(), entry->bytes, {.place = section.place, .name = keyFields[i], .value = keys[i]});
        }
    }
    // Link lines are no fields of the record. They are kept with their places until the area
    // database exists to look them up, and repeated lines add up instead of replacing each other.
    for (const Assignment& assignment : section.assignments) {
        if (!kind.linkName.empty() && Str_EqualNoCase(assignment.name, kind.linkName)) {
            entry->areaLinks.push_back(assignment);
        } else {
            Assign(kind.type.fields(), entry->bytes, assignment);
        }
    }
}

// With 2 lines, an empty selector gives 1, 2 and 3, "lines" gives 1 and 2, "tools" gives 3, and
// "2" gives just 2. The result is never empty for a board with at least one line.
std::vector<int> BoardPlan::PortsOf(const Section& section, std::string_view selector) const {
    if (selector == "tools") return {toolsPort()};
    if (selector.empty() || selector == "lines") {
        std::vector<int> ports(static_cast<std::size_t>(selector.empty() ? toolsPort() : lines_));
        std::iota(ports.begin(), ports.end(), 1);
        return ports;
    }
    const auto port = Str_ParseLong(selector);
    if (!port || *port < 1 || *port > toolsPort()) {
        throw InstallError(section.place, "expected lines, tools or a port from 1 to " + std::to_string(toolsPort()));
    }
    return {*port};
}

// Finds the record that a table heading means. "3 port 2" is number 3 of port 2; "port 2" alone is
// the next free number of port 2; without a port, `sub` stays 0.
FlatPlace BoardPlan::TablePlace(const Kind& kind, const Section& section) const {
    auto words = Str_Words(section.key);
    FlatPlace place{kind.file};
    if (kind.form == Form::PortTable && words.size() >= 2 && words[words.size() - 2] == "port" &&
        Str_AllDigits(words.back())) {
        // An all-digit word yields exactly one port or throws, so there is always a first element.
        // The two words are then dropped, leaving the number if there is one.
        place.sub = PortsOf(section, words.back()).front();
        words.resize(words.size() - 2);
    }
    while (flat_.contains(place)) ++place.number;
    // The loop has stopped at the first free number, so a heading without a number appends a
    // record.
    if (words.empty()) return place;

    const auto number = words.size() == 1 ? Str_ParseLong(words.front()) : std::nullopt;
    // The limit is the first free number, which keeps tables without gaps: with records 1 and 2
    // planned, 1 and 2 change those, 3 appends, and 4 is refused.
    if (!number || *number < 1 || *number > place.number) {
        throw InstallError(section.place, "expected a record number from 1 to " + std::to_string(place.number));
    }
    place.number = *number;
    return place;
}

}  // namespace vlm
