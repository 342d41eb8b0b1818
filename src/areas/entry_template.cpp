/*
 * Puts the values of the current entry into a line of text. A table joins each placeholder name to
 * a function that fetches the value as text and to the kind of entry it applies to.
 * Entry_FillTemplate walks the line from one percent sign to the next, looks the name up, passes
 * the value through the caller's filter and the field format, and copies the rest as it stands. A
 * name that is unknown, already used or out of scope stays visible in the result.
 */
#include "areas/entry_template.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "areas/area_base.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// The comparison in NewMark is strict, so an entry stored exactly seven days ago has lost its
// mark.
constexpr Seconds kNewFor = 7 * kSecsPerDay;
constexpr int kLongestValue = 80;

enum class Scope { All, Messages, Binaries };

struct Placeholder {
    std::string_view name;
    std::string (*value)(AreaBase&);
    Scope scope = Scope::All;
};

// The order decides when several states hold: missing wins over the second bit, and that over
// unlisted. The number appears when none of them applies.
std::string NumberText(AreaBase& base) {
    if (base.IsMissing()) return "OFF.";
    if (base.HasEntryBit2()) return "CEN.";
    return base.IsUnlisted() ? "UNL." : Str_LongToText(base.CurNum());
}

// The medium wins over the content, so a text on CD shows "CD ". Each result has three characters,
// which keeps columns in line.
std::string TypeText(AreaBase& base) {
    if (base.IsOnCd()) return "CD ";
    const ContentType type = base.GetContentType();
    return type == ContentType::Text ? "TXT" : type == ContentType::Binary ? "BIN" : "TRN";
}

// The difference is taken in 64 bits and may be negative: a storing date in the future counts as
// new.
std::string NewMark(AreaBase& base) {
    return std::int64_t{Date_Now()} - base.GetDate(DateKind::Stored) < kNewFor ? "$" : " ";
}

// A clear flag gives a blank, not an empty string, so the result has one character either way.
template <EntryFlag kFlag, char kLetter>
std::string Letter(AreaBase& base) {
    return {base.HasFlag(kFlag) ? kLetter : ' '};
}

template <HeaderLine kLine>
std::string Line(AreaBase& base) {
    return base.PeekLine(kLine);
}

template <DateKind kKind>
std::string Date(AreaBase& base) {
    return Date_SecsToDateText(base.GetDate(kKind));
}

template <DateKind kKind>
std::string Time(AreaBase& base) {
    return Date_SecsToTimeText(base.GetDate(kKind));
}

// No name is the beginning of another.
constexpr std::array kPlaceholders = std::to_array<Placeholder>({
    {"%NR", NumberText},
    {"%TYP", TypeText},
    {"%NEW", NewMark},
    {"%ARCHIV", Letter<EntryFlag::Locked, 'A'>},
    {"%UNREAD", Letter<EntryFlag::Unread, 'U'>},
    {"%FREE", Letter<EntryFlag::Free, 'F'>},
    {"%NOTIME", Letter<EntryFlag::NoTime, 'T'>},
    {"%NOAVAIL", Letter<EntryFlag::NotAvail, 'N'>},
    {"%KB", [](AreaBase& base) { return Str_LongToText((std::int64_t{base.GetSize()} + 1023) / 1024); }},
    {"%DATE", [](AreaBase&) { return Date_TodayText(); }},
    {"%TIME", [](AreaBase&) { return Date_NowTimeText(); }},
    {"%FROM", [](AreaBase& base) { return base.GetFrom(!base.IsTextOpen()); }},
    {"%TO", Line<HeaderLine::To>},
    {"%SUBJ", [](AreaBase& base) { return base.GetSubject(true, kLongestValue, true); }},
    {"%REF", Line<HeaderLine::ReplyId>},
    {"%SIZE", [](AreaBase& base) { return Str_LongToText(base.GetSize()); }},
    {"%FIDO-TO", Line<HeaderLine::FidoTo>},
    {"%MID", Line<HeaderLine::MsgId>},
    {"%ROT", Line<HeaderLine::Route>},
    {"%MSGDATE", Date<DateKind::Created>, Scope::Messages},
    {"%MSGTIME", Time<DateKind::Created>, Scope::Messages},
    {"%FILENAME", [](AreaBase& base) { return base.GetFileName(); }, Scope::Binaries},
    {"%FILEDATE", Date<DateKind::File>, Scope::Binaries},
    {"%FILETIME", Time<DateKind::File>, Scope::Binaries},
    {"%DL", [](AreaBase& base) { return Str_LongToText(base.GetDownloads()); }, Scope::Binaries},
    {"%LASTDATE", Date<DateKind::LastAccess>},
    {"%LASTTIME", Time<DateKind::LastAccess>},
    {"%DELDATE", Date<DateKind::Delete>},
    {"%DELTIME", Time<DateKind::Delete>},
    {"%SAVEDATE", Date<DateKind::Stored>},
    {"%SAVETIME", Time<DateKind::Stored>},
    {"%COST", [](AreaBase& base) { return Str_FixedToText(base.GetCost()); }},
    {"%PRIO", [](AreaBase& base) { return Str_LongToText(base.GetPrio()); }},
    {"%WAB", Line<HeaderLine::ForwardedBy>},
    {"%ORG", Line<HeaderLine::Organisation>},
    {"%POST", Line<HeaderLine::PostAddress>},
    {"%PHONE", Line<HeaderLine::Phone>},
    {"%OEM", Line<HeaderLine::OrigRecipient>},
    {"%OROT", Line<HeaderLine::OrigRoute>},
    {"%ERROR", Line<HeaderLine::Error>},
    {"%DISKUSSIONIN", Line<HeaderLine::DiscussionIn>},
    {"%REPLYTO", Line<HeaderLine::ReplyTo>},
    {"%MAILER", Line<HeaderLine::Mailer>},
});

// Messages is decided by the kind of base, Binaries by the content type of the current entry.
bool Applies(Scope scope, AreaBase& base) {
    if (scope == Scope::Messages) return Base_IsMsgBase(base);
    return scope == Scope::All || base.GetContentType() == ContentType::Binary;
}

}  // namespace

// One pass, so that a "%" in a caller's subject is never taken for a placeholder.
std::string Entry_FillTemplate(AreaBase& base, std::string_view line, const TemplateValue& shown) {
    std::string filled;
    // One bit for each row of the table. With entry 5, "%NR %NR" becomes "5 %NR".
    std::bitset<kPlaceholders.size()> used;
    for (std::size_t mark = line.find('%'); mark != std::string_view::npos; mark = line.find('%')) {
        filled += line.substr(0, mark);
        line.remove_prefix(mark);
        const auto found = std::ranges::find_if(kPlaceholders, [&](const auto& p) { return line.starts_with(p.name); });
        const auto index = static_cast<std::size_t>(found - kPlaceholders.begin());
        // On a miss just the percent sign is consumed, so a name right behind it is still found:
        // "100%%NR" keeps one sign and then gets the number.
        if (found == kPlaceholders.end() || used[index] || !Applies(found->scope, base)) {
            filled += '%';
            line.remove_prefix(1);
            continue;
        }
        used[index] = true;
        line.remove_prefix(found->name.size());
        // The format stands directly behind the name, so the name must be gone from the line
        // before it is parsed.
        const FieldFormat format = FieldFormat::Parse(line);
        // The value is cut before the filter sees it, and the format comes last, so its width
        // holds for the filtered text.
        const std::string value = Str_Left(found->value(base), kLongestValue);
        filled += format.Apply(shown ? shown(value) : value);
        line.remove_prefix(format.length);
    }
    return Str_Left(filled.append(line), kMaxText);
}

}  // namespace vlm
