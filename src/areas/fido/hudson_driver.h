#pragma once

#include <optional>
#include <string>
#include <vector>

#include "areas/fido/hudson_recs.h"
#include "areas/fido/indexed_driver.h"

namespace vlm {

// One of the 200 boards of the Hudson base in a directory. The message numbers run through the whole base.
class HudsonDriver final : public IndexedDriver {
public:
    enum class FileState { Consistent, Missing, Inconsistent };

    HudsonDriver();

    static constexpr bool IsBoard(std::int32_t number) { return number >= 1 && number <= kHudsonBoards; }

    // The board's number in three digits, then the directory.
    void SetPath(std::string_view path) override;
    // Makes the base if none of its files is there.
    MsgStatus Open() override;
    MsgStatus Create(std::int32_t maxMessages, std::int32_t keepDays) override;
    bool Exists() override { return CheckFiles() != FileState::Missing; }
    // The lock does not nest, and asking for the state that holds already succeeds.
    bool Lock() override { return locked() || IndexedDriver::Lock(); }
    bool Unlock() override { return !locked() || IndexedDriver::Unlock(); }
    // Both of the whole base.
    std::int32_t GetHighNum() override;
    std::int32_t GetMsgCount() override;
    std::int32_t GetLastRead(std::int32_t user) override;
    MsgStatus SetLastRead(std::int32_t user, std::int32_t number) override;

    // Falls back on the board's last message.
    void SeekFirst(std::int32_t number) override;
    // The number of the header record.
    std::int32_t GetPosition() override { return record_; }
    void SetPosition(std::int32_t position) override;
    // Through all boards.
    void FindToFirst(std::string_view name, std::string_view alias) override;
    void FindToNext() override;

    int GetSubBoard() const override { return stored_.board; }
    bool IsEchoed() const override { return toExport_; }
    void SetWriteFlag(bool on) override { toExport_ = on; }
    void SetDateText(std::string_view date) override;
    void SetTimeText(std::string_view time) override;

    FileState CheckFiles() const;
    std::int32_t GetIndexCount() const;
    // As they were when the base was last looked at.
    int GetTotalMsgs() const { return info_.messageCount; }
    int GetLowNum() const { return info_.lowestNumber; }
    // Zeros for a user without a record.
    HudsonBoardWords ReadLastReadRecord(std::int32_t user) const;
    HudsonBoardWords GetBoardHighNums() const;

private:
    struct Place {
        std::int32_t number;
        std::int32_t record;
    };

    MsgStatus ReadBaseHeader(bool newFiles) override;
    MsgStatus FinishInterruptedChange() override;
    std::optional<std::int32_t> NumberAfter(std::int32_t number) override;
    std::optional<std::int32_t> NumberBefore(std::int32_t number) override;
    std::optional<MsgHeader> LoadHeader(std::int32_t number) override;
    MsgStatus LoadText(std::string& text) override;
    void BeginNew() override;
    void AddText(std::string_view text) override;
    StoreResult StoreNew() override;
    MsgStatus StoreHeader(const MsgHeader& header) override;
    MsgStatus Remove() override;

    std::vector<std::string> FileNames() const;
    bool HasBoard() const { return IsBoard(board_); }
    std::int32_t RecordCount(std::size_t fileIndex);
    bool RecordCountsAgree();
    void LoadIndex();
    void AddPlace(Place place);
    template <typename Choose>
    std::optional<std::int32_t> Land(Choose choose);
    void WriteRecords(MsgFileChange& change, std::int32_t record, const HudsonHeaderRec& header);
    MsgStatus CommitNewest(MsgFileChange& change, std::int32_t record, const HudsonHeaderRec& header);
    std::optional<HudsonHeaderRec> UncountedHeader();
    MsgStatus Rewrite(const HudsonHeaderRec& header);
    MsgStatus AppendExportRecord(std::string_view fileName, std::int32_t record) const;

    int board_ = 0;
    std::string directory_;
    HudsonInfoRec info_;
    std::vector<Place> places_;         // of this board's messages, by number
    std::int32_t indexedRecords_ = -1;  // how long the index was when they were read
    std::int32_t record_ = 0;
    std::int32_t searchedRecords_ = 0;
    HudsonHeaderRec stored_;
    std::string newText_;
    bool toExport_ = false;
};

}  // namespace vlm
