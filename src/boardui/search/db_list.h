// The records of one database that match a pattern, page by page in the order of a key. The last row of a page is
// the first of the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/terminal/choice_menu.h"
#include "foundation/isam/isam_table.h"
#include "foundation/lang/text_id.h"
#include "foundation/util/strings.h"

namespace vlm {

class Terminal;

struct DbRow {
    std::string key;
    std::string text;
};

// A database as a list sees it.
class DbRows {
public:
    enum class Seek : std::uint8_t { From, After, Before };

    virtual ~DbRows() = default;

    // The nearest record that is shown.
    [[nodiscard]] virtual std::optional<DbRow> Find(std::string key, Seek seek) = 0;
};

template <Stored Rec>
class TableRows final : public DbRows {
public:
    // Gives the row of a record, or nothing for one that is left out.
    using DrawRow = std::function<std::optional<std::string>(const Rec&)>;

    TableRows(IsamTable<Rec>& table, int keyNumber, std::string pattern, DrawRow drawRow)
        : table_(table), keyNumber_(keyNumber), pattern_(std::move(pattern)), drawRow_(std::move(drawRow)) {}

    std::optional<DbRow> Find(std::string key, Seek seek) override {
        // Each step starts from a key, since drawing a row may search the same database.
        for (;; seek = seek == Seek::Before ? seek : Seek::After) {
            table_.KeyNum_Set(keyNumber_);
            const auto record = seek == Seek::From    ? table_.Rec_Search(key)
                                : seek == Seek::After ? table_.Rec_After(key)
                                                      : table_.Rec_Before(key);
            if (!record) return std::nullopt;
            key = table_.KeyText(*record, keyNumber_);
            if (!Str_MatchMask(pattern_, key)) continue;
            if (auto text = drawRow_(*record)) return DbRow{key, std::move(*text)};
        }
    }

private:
    IsamTable<Rec>& table_;
    int keyNumber_;
    std::string pattern_;
    DrawRow drawRow_;
};

class DbList {
public:
    DbList(Terminal& terminal, DbRows& rows);
    virtual ~DbList() = default;

    // Takes the whole screen until Esc.
    void Run(TextId title, TextId header);

protected:
    // Sees the terminal's last key before the paging does.
    virtual void HandleKey() {}
    virtual void PageShown() {}
    // Shows the row as an error in place of the menu, until a key is pressed.
    void ShowRecordError(const DbRow& row);

    [[nodiscard]] std::size_t rowsPerPage() const { return rowsPerPage_; }
    [[nodiscard]] static int ScreenRow(std::size_t index);

    Terminal& terminal_;
    std::vector<DbRow> page_;

private:
    void BuildMenu();
    void ShowPage(const std::string& firstKey);
    void ShowPageBefore();

    DbRows& rows_;
    ChoiceMenu menu_;
    std::size_t rowsPerPage_;
};

// A list with a cursor, in which the blank switches something on or off. Its rows start with RowPrefix.
class AreaSelList final : public DbList {
public:
    // Switches the record with that key and gives its new state; nothing when it is gone.
    using Toggle = std::function<std::optional<bool>(const std::string& key)>;

    AreaSelList(Terminal& terminal, DbRows& rows, Toggle toggle);

    [[nodiscard]] static std::string RowPrefix(bool selected) { return selected ? " *" : "  "; }

private:
    void HandleKey() override;
    void PageShown() override;
    void ToggleRow();
    void MoveCursor(std::size_t index);

    Toggle toggle_;
    std::size_t cursor_ = 0;
};

}  // namespace vlm
