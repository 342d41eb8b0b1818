/*
 * Copies or moves the marked entries to a list of targets, or sends each back to its sender. The
 * walk itself just collects the entries; Forward then copies them target by target and finds each
 * source again by its mark. Copies for targets that need it go through a shared local buffer,
 * which is flushed before the user is told what was missed. Sources are deleted last, when the
 * result for all targets is known.
 */
#include <algorithm>
#include <span>
#include <vector>

#include "areas/address.h"
#include "areas/posting.h"
#include "boardui/common/dialog.h"
#include "boardui/compose/domain_db.h"
#include "boardui/compose/targets.h"
#include "boardui/context.h"
#include "boardui/entries/area_walker.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/records/area_db.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kStart = TextId{24810};
constexpr auto kLogForwarded = TextId{24811};
constexpr auto kNotForwardedTo = TextId{24812};

constexpr TargetRules kSenderRules{.users = true, .netAddresses = true};
constexpr int kBufferIndex = 0;

// The walk only notes the entries: copies and deletions must not change what is meant.
class ForwardWalker final : public DownloadWalker {
public:
    ForwardWalker(UiContext& ui, const ForwardJob& job, int row)
        : DownloadWalker(ui, WalkChecks::Files, kStart, row), job_(job) {}

    bool Forward(MarkList& marks) {
        if (!Run(marks)) return false;
        if (job_.kind == CopyKind::ToSender) {
            ReturnToSenders();
        } else {
            CopyToAll(entries_, job_.targets);
        }
        Post_FlushLocalBuffer(ui_.board);
        TellMissed();
        // Whether an entry may go depends on its stored and missed flags, which are complete only
        // after the last target.
        if (job_.move) std::ranges::for_each(entries_, [&](const Entry& entry) { DeleteSource(entry); });
        return std::ranges::any_of(entries_, &Entry::stored);
    }

private:
    // The two flags are independent and are never reset: an entry that one target took and another
    // refused has both. Such an entry counts for the result of the walk, but a move does not
    // delete it.
    struct Entry {
        MarkItem mark;
        std::string sender{};
        bool stored = false;
        bool missed = false;  // by one of its targets
    };

    // The copy of a file in the caller's own mail is his for the asking, so it is checked like a download.
    bool MayCopy(AreaBase& base) {
        // The download check stands last, so texts and files in an area the caller owns do not
        // reach it.
        return base.GetContentType() != ContentType::Binary ||
               Access_Allowed(ui_.databases, ui_.user(), base.area(), AccessOp::Own) || Walk_CheckDownloadMark(base);
    }

    bool Step(AreaBase& base, const MarkItem& mark) override {
        if (!MayCopy(base)) return false;
        Entry& entry = entries_.emplace_back(Entry{mark});
        if (job_.kind == CopyKind::ToSender) {
            base.OpenText();
            entry.sender = Addr_StripComment(base.GetFrom(false));
        }
        return true;
    }

    void ReturnToSenders() {
        DomainDb domains(ui_.board);
        static_cast<void>(DomainDb_Open(ui_.board, domains));
        // Each entry is copied on its own, because each has its own sender as target. An entry
        // whose sender is not accepted gets neither flag, and so it survives a move too.
        for (Entry& entry : entries_) {
            if (const auto sender = Target_Check(ui_, &domains, entry.sender, kSenderRules)) {
                StrColl targets = job_.targets;
                targets.Put(*sender);
                CopyToAll({&entry, 1}, targets);
            } else {
                ui_.terminal.ShowPendingError(row_);
                ShowStart();
            }
        }
    }

    void CopyToAll(std::span<Entry> entries, const StrColl& targets) {
        bool bufferMissed = false;
        // One pass with index 0 writes the buffer for all targets that need it. The targets
        // themselves count from 1, so the index tells CopyTo and the log which of the two is
        // meant.
        if (job_.kind == CopyKind::ToSender || Base_ListNeedsBuffer(ui_.databases, targets)) {
            const AreaBasePtr buffer = Base_OpenBuffer(ui_.board, Post_LocalBufferName(ui_.board));
            bufferMissed = !CopyTo(buffer.get(), entries, targets, kBufferIndex).all;
        }
        for (int index = 1; index <= targets.Count(); ++index) {
            const std::string name = targets.GetAt(index);
            // Such a target's way out is the buffer.
            StrColl alone;
            alone.Put(name);
            // The buffer pass cannot say which target lost an entry, so each target that relies on
            // the buffer is named when anything was missed there.
            if (bufferMissed && Base_ListNeedsBuffer(ui_.databases, alone)) missed_.Put(name);
            // Such a target has no base of its own to fill; the buffer pass was its whole
            // delivery.
            if (Base_OnlyBuffered(ui_.databases, name)) continue;
            const AreaBasePtr target = Base_OpenByName(ui_.databases, name, OpenMode::Single, &ui_.user());
            const Took took = CopyTo(target.get(), entries, targets, index);
            if (!took.all) missed_.Put(name);
            if (took.any && !Addr_IsAddress(name)) Area_TouchParents(*ui_.databases.areas, name);
        }
    }

    // The caller learns where an entry did not arrive; the bases have logged why.
    void TellMissed() {
        if (missed_.empty()) return;
        const std::string names = Str_Join(std::vector<std::string>(missed_.begin(), missed_.end()), ", ");
        Lang_LogText(kNotForwardedTo, {names}, 0, LogCategory::Error);
        // The log gets the names as they are, while the terminal gets them through Harmless, as
        // they may hold characters it would act on.
        Dialog_ShowError(ui_.terminal, kNotForwardedTo, {ui_.terminal.Harmless(names)}, row_);
        ShowStart();
    }

    struct Took {
        bool any = false;
        bool all = true;
    };

    // The target may be null.
    Took CopyTo(AreaBase* target, std::span<Entry> entries, const StrColl& targets, int index) {
        Took took;
        for (Entry& entry : entries) {
            // Without a target, or when the entry can no longer be found, the entry counts as
            // missed. The loop goes on, so one failure does not keep later entries from the same
            // target.
            AreaBase* source = target ? SeekEntry(entry.mark) : nullptr;
            ShowNumber(entry.mark.first);
            const bool stored = source && target->InitNew() &&
                                target->CopyFrom({*source, ui_.user(), &targets, index, job_.commentFile, job_.kind,
                                                  job_.forwardHead}) &&
                                target->WriteNew();
            (stored ? entry.stored : entry.missed) = true;
            if (!stored) {
                took.all = false;
                continue;
            }
            took.any = true;
            LogEntry(kLogForwarded, {Area_NumberText(entry.mark.area), Str_LongToText(entry.mark.first),
                                     index == kBufferIndex ? target->area().name.str() : targets.GetAt(index)});
        }
        return took;
    }

    void DeleteSource(const Entry& entry) {
        // Needs a copy at one target at least and a miss at none. The write right is checked only
        // here, so a caller without it still gets the copies made, and the source stays.
        AreaBase* source = entry.stored && !entry.missed ? SeekEntry(entry.mark) : nullptr;
        if (!source || !Access_Allowed(ui_.databases, ui_.user(), source->area(), AccessOp::Write)) return;
        source->MarkDeleted(true);
        source->RewriteHeader();
    }

    const ForwardJob& job_;
    std::vector<Entry> entries_;
    StrColl missed_;  // targets that did not get every entry
};

}  // namespace

bool Walk_Comment(UiContext& ui, MarkList& marks, const ForwardJob& job, int row) {
    return ForwardWalker(ui, job, row).Forward(marks);
}

}  // namespace vlm
