/*
 * Reads one page of rows around a key and moves it through the database. Each movement that finds
 * its target ends in Load, which builds rows, selection, position and total anew; only the height
 * and the wanted row carry over from the page before.
 */
#include "setup/data/key_page.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/isam/engine.h"
#include "foundation/isam/isam_db.h"

namespace vlm {
namespace {

constexpr int kKey = 1;

// Meant to sort behind the stored keys, so that the search in Load finds nothing and Rec_Before
// yields the last record.
std::string BeyondAllKeys(const IsamDb& db) { return std::string(db.GetInfo().keys[0].length - 1, '\xFF'); }

}  // namespace

void KeyPage::Load(IsamDb& db, const std::string& key, int wantedRow) {
    const IsamLock lock(db, IsamLockKind::Read);
    std::string record(db.recordLength(), '\0');
    rows_.clear();
    selected_ = position_ = total_ = 0;
    if (!lock || !(db.Rec_Search(record, key) || db.Rec_Before(record, key))) return;
    rows_.push_back({db.lastKey(), record});
    position_ = Isam_ApproxRelPos(db.fileBlock(), kKey, kScale, {db.lastKey(), db.lastRecord()}).value_or(0);
    total_ = Isam_UsedKeys(db.fileBlock(), kKey);

    // Each row put in front pushes the selected one down, so selected_ grows with it.
    const auto fillAbove = [&](int size) {
        for (; std::ssize(rows_) < size && db.Rec_Before(record, rows_.front().key); ++selected_) {
            rows_.insert(rows_.begin(), {db.lastKey(), record});
        }
    };
    // With height 10 and wanted row 3, three rows go above the selected one and six below. If the
    // file ends too early for that, the second fillAbove tops the page up from above.
    fillAbove(std::min(wantedRow + 1, height_));
    while (std::ssize(rows_) < height_ && db.Rec_After(record, rows_.back().key))
        rows_.push_back({db.lastKey(), record});
    fillAbove(height_);
}

void KeyPage::Step(IsamDb& db, int records) {
    if (current() == nullptr || records < -height_) return Seek(db, "");
    if (records > height_) return Seek(db, BeyondAllKeys(db));
    std::string key = current()->key;
    for (int left = std::abs(records); left > 0 && (records > 0 ? db.Key_After(key) : db.Key_Before(key)); --left) {
        key = db.lastKey();
    }
    // A step of a whole page keeps the selection on its row; a shorter one moves it, and Load
    // limits a row outside the page.
    Load(db, key, std::abs(records) == height_ ? selected_ : selected_ + records);
}

void KeyPage::SeekPosition(IsamDb& db, int position) {
    if (position <= 0 || position >= kScale) return Seek(db, position <= 0 ? "" : BeyondAllKeys(db));
    if (const auto entry = Isam_KeyAtRelPos(db.fileBlock(), kKey, position, kScale)) Seek(db, entry->key);
}

}  // namespace vlm
