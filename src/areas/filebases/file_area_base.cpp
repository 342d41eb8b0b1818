/*
 * Keeps an entry's description in memory and hands it out in pieces, decides expiry from its
 * dates, and stores a new entry together with its file. SetSubject and LoadDescription fill
 * description_, and repeated GetSubject calls walk through it by descriptionPosition_. Derived
 * classes call StartFileEntry for a new entry and pass StoreWithFile the step that writes their
 * own record.
 */
#include "areas/filebases/file_area_base.h"

#include <algorithm>

#include "areas/entry_copy.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/dates.h"
#include "foundation/util/strings.h"

namespace vlm {

bool FileAreaBase::IsExpired(std::int32_t, std::int32_t) {
    const auto olderThan = [&](std::int32_t days, DateKind kind) {
        // A limit of 0 turns the check off, and a date of 0 counts as not set, so neither expires
        // anything. With a limit of 5, an age of 5 days stays and 6 expires.
        const Seconds date = days > 0 ? GetDate(kind) : 0;
        return date > 0 && Date_DaysBetween(date, Date_Now()) > days;
    };
    return !area().neverExpire &&
           (olderThan(area().maxDaysUnused, DateKind::LastAccess) || olderThan(area().maxFileAgeDays, DateKind::File));
}

bool FileAreaBase::CopyFrom(const CopyRequest& request) {
    if (request.kind == CopyKind::ToSender || !Entry_CopyCommon(*this, request)) return false;
    if (CopyKeepsSender(request.kind)) SetFrom(request.source.GetFrom(false));
    return true;
}

std::string FileAreaBase::UserAddress(const UserRec& user, std::string_view) { return user.name.str(); }

void FileAreaBase::SetSubject(std::string_view text, bool restart) {
    if (restart) description_.clear();
    description_ = Str_Left(description_ + Entry_OneLine(text), kLongestDescription);
}

std::string FileAreaBase::GetSubject(bool, int width, bool restart) {
    if (restart) descriptionPosition_ = 0;
    if (width <= 0) return {};
    const std::string_view text = description_;
    std::size_t& at = descriptionPosition_;
    for (;;) {
        // Skips line ends, and blank lines below, because an empty result tells the caller that
        // the description is finished.
        at = std::min(text.find_first_not_of(kLineEnds, at), text.size());
        if (at == text.size()) return {};
        const std::string_view line = text.substr(at, text.find_first_of(kLineEnds, at) - at);
        if (Str_Trim(line).empty()) {
            at += line.size();
            continue;
        }
        const auto room = static_cast<std::size_t>(width);
        if (line.size() <= room) {
            at += line.size();
            return std::string(line);
        }
        // At the last blank that fits, unless a single word is longer than the room.
        const std::size_t blank = line.substr(0, room + 1).find_last_of(' ');
        // The search takes in one character past the room: at width 14, "the first line of words"
        // has its blank at index 14 and yields "the first line" whole. A blank with nothing but
        // blanks before it does not count, as a cut there would give an empty piece.
        const bool wordsFit = blank != std::string_view::npos && line.find_first_not_of(' ') < blank;
        const std::size_t cut = wordsFit ? blank : room;
        at += cut;
        while (at < text.size() && text[at] == ' ') ++at;
        return Str_TrimRight(line.substr(0, cut));
    }
}

std::string FileAreaBase::GetWholeSubject() { return Entry_OneLine(Str_ReplaceAll(description_, "\r\n", " ")); }

void FileAreaBase::OpenText() {
    textOpen_ = true;
    descriptionPosition_ = 0;
}

void FileAreaBase::LoadDescription(std::string_view text) {
    description_ = text.substr(0, kLongestDescription);
    descriptionPosition_ = 0;
}

void FileAreaBase::StartFileEntry() {
    LoadDescription({});
    // A path left from the entry before would be copied as the new entry's file.
    fullName_.clear();
    StartEntry();
}

bool FileAreaBase::StoreWithFile(const std::function<bool()>& writeEntry) {
    if (!PrepareNewEntry()) return false;
    // On a CD the file stays where it is, and without a source there is nothing to copy; only the
    // entry is written.
    if (IsOnCd() || fullName_.empty()) return writeEntry();
    const std::string stored = GetFullFileName();
    if (stored.empty()) return false;
    // The copy comes first, so no entry is written for a file that failed to arrive. fullName_
    // moves to the stored file only when both steps have worked.
    if (Dos_Copy(fullName_, stored) && writeEntry()) {
        fullName_ = stored;
        return true;
    }
    Dos_DelFile(stored);
    return false;
}

}  // namespace vlm
