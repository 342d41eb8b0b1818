#pragma once

#include <optional>
#include <string>
#include <vector>

#include "areas/fido/indexed_driver.h"
#include "areas/fido/squish_frames.h"
#include "areas/fido/squish_recs.h"

namespace vlm {

// A Squish base: <path>.SQD, .SQI and .SQL. Its message numbers are the unique ids. Control lines are written into
// the text, and the control information of other programs' messages is passed over.
class SquishDriver final : public IndexedDriver {
public:
    SquishDriver();

    // The same whatever the case of the letters.
    static std::uint32_t Hash(std::string_view name);

    // An extension is cut off.
    void SetPath(std::string_view path) override;
    MsgStatus Open() override;
    MsgStatus Create(std::int32_t maxMessages, std::int32_t keepDays) override;
    bool Exists() override { return MsgFile_Exists(path_ + ".SQD"); }
    // False while it is held.
    bool Lock() override { return !locked() && IndexedDriver::Lock(); }
    std::int32_t GetHighNum() override;
    std::int32_t GetMsgCount() override;
    std::int32_t GetLastRead(std::int32_t user) override;
    MsgStatus SetLastRead(std::int32_t user, std::int32_t number) override;

    // The place in the index, from 1.
    std::int32_t GetCurNum() override;
    void SetPosition(std::int32_t position) override { SeekFirst(position); }
    void FindToFirst(std::string_view name, std::string_view alias) override;
    bool IsEchoed() const override { return !HasBits(SquishMsgRec::kScanned); }
    void SetWriteFlag(bool on) override { SetAttrBits(SquishMsgRec::kScanned, !on); }

private:
    MsgStatus ReadBaseHeader(bool newFiles) override;
    MsgStatus FinishInterruptedChange() override;
    std::optional<std::int32_t> NumberAfter(std::int32_t number) override;
    std::optional<std::int32_t> NumberBefore(std::int32_t number) override;
    std::optional<MsgHeader> LoadHeader(std::int32_t number) override;
    MsgStatus LoadText(std::string& text) override;
    bool IsUnreadMail() override;
    void BeginNew() override { newText_.clear(); }
    void AddText(std::string_view text) override;
    StoreResult StoreNew() override;
    MsgStatus StoreHeader(const MsgHeader& header) override;
    MsgStatus Remove() override;

    // Follows what other programs have written or deleted.
    bool Refresh() { return !Failed(ReadBaseHeader(false)); }
    void LoadIndex();
    bool IndexIsWhole() const { return index_.size() == base_.messageCount; }
    std::optional<std::size_t> PlaceOf(std::int32_t id) const;
    std::optional<SquishFrame> FindFreeFrame(const SquishFrames& frames, std::uint32_t length);
    void MarkAsChanging(MsgFileChange& change);
    MsgStatus CommitWithBaseHeader(MsgFileChange& change, const SquishBaseRec& base);
    MsgStatus RemoveAt(std::size_t place);
    void Purge();

    std::string path_;
    SquishBaseRec base_;
    std::vector<SquishIndexRec> index_;
    std::optional<std::vector<SquishFrame>> freeList_;
    std::int32_t id_ = 0;
    SquishFrame frame_;
    SquishMsgRec message_;
    std::string newText_;
};

}  // namespace vlm
