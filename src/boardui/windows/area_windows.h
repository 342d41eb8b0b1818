// The windows in which a caller walks the areas, one level at a time. Choosing one puts "*" and its number into the
// command input line. A level that is left is kept in a cache file of the temporary directory, which every log-in
// empties.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "boardui/windows/menu_win.h"
#include "foundation/records/area_rec.h"

namespace vlm {

class AreaDb;
struct UiContext;

class AreaMenuWin : public MenuWin {
public:
    ~AreaMenuWin() override;

    void SaveIfCached() final;

protected:
    // `lastCache` takes the name of each cache file that is written, and must outlive the window.
    AreaMenuWin(UiContext& ui, int top, int bottom, std::size_t itemLimit, std::string& lastCache);

    [[nodiscard]] virtual std::string CacheName(std::string_view path, int level) const = 0;

    // Saves the level that is shown and turns to another. True when its cache has filled and drawn the window.
    [[nodiscard]] bool LoadCached(std::string_view path, int level);
    [[nodiscard]] bool IsVisible(const AreaRec& area) const;
    [[nodiscard]] AreaDb& Areas(int key) const;
    // The area with just that name or number, if it is visible.
    [[nodiscard]] std::optional<AreaRec> ReadExactArea(int key, const std::string& text) const;
    // Without its text and path.
    [[nodiscard]] MenuItem AreaItem(const AreaRec& area, int level);
    void Place(MenuItem item, MenuPlace place, int screenColumn);
    void PlaceEmptyItem(int level);

    UiContext& ui_;

private:
    std::string& lastCache_;
    std::string cacheFile_;
    std::string builtFor_;
};

// By the levels of the names, one area on a row under the lines of the levels above. The path of a level is its
// parent's name and "/".
class TreeMenuWin final : public AreaMenuWin {
public:
    TreeMenuWin(UiContext& ui, int top, int bottom, std::string& lastCache);

    void Build(std::string_view path, int level) override;
    void HandleKey() override;

private:
    std::string ItemKey(const MenuItem& item) const override;
    std::string CacheName(std::string_view path, int level) const override;
    void Scroll(const MenuItem& from, Direction direction) override;

    [[nodiscard]] std::optional<AreaRec> ReadArea(std::string_view path, int level, bool forward) const;
    [[nodiscard]] std::optional<AreaRec> ReadBranch(const std::string& name) const;
    [[nodiscard]] std::optional<MenuItem> MakeItem(std::string_view path, int level, bool forward);
    [[nodiscard]] static MenuItem ParentLine(std::string_view path, int level);
    void ScrollRows(const MenuItem& from, bool down);
};

// By the groups of two digits of the numbers, in two columns.
class NumMenuWin final : public AreaMenuWin {
public:
    NumMenuWin(UiContext& ui, int top, int bottom, std::string& lastCache);

    void Build(std::string_view number, int level) override;
    void HandleKey() override;

private:
    std::string ItemKey(const MenuItem& item) const override;
    std::string CacheName(std::string_view number, int level) const override;
    void Scroll(const MenuItem& from, Direction direction) override;

    [[nodiscard]] std::optional<AreaRec> ReadArea(std::string_view number, int level, bool forward) const;
    [[nodiscard]] std::optional<MenuItem> MakeItem(std::string_view number, int level, bool forward);
    void PlaceInColumn(const MenuItem& item, MenuPlace place);
    void Choose(MenuItem item);
};

}  // namespace vlm
