// One screenful of a database in the order of its first key. What it costs does not depend on how many
// records there are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vlm {

class IsamDb;

class KeyPage {
public:
    static constexpr int kScale = 100;

    struct Row {
        std::string key;
        std::string record;
    };

    const std::vector<Row>& rows() const { return rows_; }
    int selected() const { return selected_; }
    const Row* current() const { return rows_.empty() ? nullptr : &rows_[selected_]; }
    // About where the selected record lies, from 0 to kScale.
    int position() const { return position_; }
    int total() const { return total_; }

    // Counts from the next reading on.
    void SetHeight(int height) { height_ = height; }
    // Selects the first record whose key is not below the text, or else the last.
    void Seek(IsamDb& db, std::string_view key) { Load(db, std::string(key), selected_); }
    void Reload(IsamDb& db) { Seek(db, current() != nullptr ? current()->key : ""); }
    // A step of more than a page leads to the first or the last record.
    void Step(IsamDb& db, int records);
    void SeekPosition(IsamDb& db, int position);

private:
    void Load(IsamDb& db, const std::string& key, int wantedRow);

    std::vector<Row> rows_;
    int height_ = 1;
    int selected_ = 0;
    int position_ = 0;
    int total_ = 0;
};

}  // namespace vlm
