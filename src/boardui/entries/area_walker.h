// The walk through the marked entries of many areas, from which the kinds of walks.h derive.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string_view>

#include "areas/factory.h"
#include "boardui/entries/walks.h"
#include "foundation/lang/text_id.h"
#include "foundation/records/mark_list.h"

namespace vlm {

struct UiContext;

class AreaWalker {
public:
    AreaWalker(const AreaWalker&) = delete;
    AreaWalker& operator=(const AreaWalker&) = delete;
    virtual ~AreaWalker() = default;

    // Steps through the current selection. True when any step was done.
    bool Run(MarkList& marks);

protected:
    AreaWalker(UiContext& ui, TextId startText, int row) : ui_(ui), row_(row), startText_(startText) {}

    // Acts on the base's current entry, which the caller may read.
    virtual bool Step(AreaBase& base, const MarkItem& mark) = 0;

    // The area of the mark, on the mark's entry. Null when there is none, or the caller may not read it.
    AreaBase* SeekEntry(const MarkItem& mark);
    void ShowStart();
    void ShowNumber(std::int32_t number);
    void Error(TextId text);
    static void LogEntry(TextId text, std::initializer_list<std::string_view> values);

    UiContext& ui_;
    int row_;

private:
    AreaBase* OpenArea(std::int32_t id);
    void CloseArea();

    TextId startText_;
    int numberColumn_ = 1;
    std::int32_t currentArea_ = 0;
    // The current one, and each FILES.BBS that was met: opened anew, it would number its entries anew.
    std::map<std::int32_t, AreaBasePtr> open_;
};

// A walk whose entries go to the caller.
class DownloadWalker : public AreaWalker {
protected:
    DownloadWalker(UiContext& ui, WalkChecks checks, TextId startText, int row)
        : AreaWalker(ui, startText, row), checks_(checks) {}

    // Whether the caller knows the entry's access word, and can afford its file on top of those taken so far.
    bool Walk_CheckDownloadMark(AreaBase& base);
    // Counts the entry as taken, and gives what it costs.
    MarkValues Take(AreaBase& base);

private:
    bool Confirm(AreaBase& base);

    WalkChecks checks_;
    MarkList taken_;
};

}  // namespace vlm
