#pragma once

#include <optional>
#include <string>

#include "areas/fido/buf_file.h"
#include "areas/fido/indexed_driver.h"
#include "areas/fido/jam_recs.h"
#include "areas/fido/jam_subfields.h"

namespace vlm {

// A JAM base: <path>.jhr, .jdt, .jdx and .jlr, in small letters as the tossers of the host look for them. Control
// lines are kept in the header's subfields, and read back in front of the text. A message needs a recipient: the
// index cannot tell one without from a deleted one. RewriteHeader stores neither names nor subject nor addresses.
class JamDriver final : public IndexedDriver {
public:
    JamDriver();
    ~JamDriver() override { spill_.Discard(); }

    void SetPath(std::string_view path) override { path_ = path; }
    MsgStatus Open() override;
    void Close() override;
    MsgStatus Create(std::int32_t maxMessages, std::int32_t keepDays) override;
    bool Exists() override { return MsgFile_Exists(path_ + ".jhr"); }
    std::int32_t GetHighNum() override;
    std::int32_t GetMsgCount() override;
    std::int32_t GetLastRead(std::int32_t user) override;
    MsgStatus SetLastRead(std::int32_t user, std::int32_t number) override;
    void PutKludge(std::string_view text) override { newSubfields_.AddKludge(text); }

private:
    MsgStatus ReadBaseHeader(bool newFiles) override;
    std::optional<std::int32_t> NumberAfter(std::int32_t number) override;
    std::optional<std::int32_t> NumberBefore(std::int32_t number) override;
    std::optional<MsgHeader> LoadHeader(std::int32_t number) override;
    MsgStatus LoadText(std::string& text) override;
    bool IsUnreadMail() override;
    void BeginNew() override;
    void AddText(std::string_view text) override;
    StoreResult StoreNew() override;
    MsgStatus StoreHeader(const MsgHeader& header) override;
    MsgStatus Remove() override;

    std::int64_t IndexOffset(std::int64_t number) const;
    // Nothing for a number without a message.
    std::optional<JamIndexRec> EntryOf(std::int64_t number);
    void SpillText();
    void AppendText(MsgFileChange& change);
    void AddFieldSubfields();
    MsgStatus CommitCounted(MsgFileChange& change, int activeChange);

    std::string path_;
    JamBaseRec base_;

    std::int32_t loadedNumber_ = 0;
    JamIndexRec entry_;
    JamHeaderRec stored_;
    JamSubfields subfields_;

    JamSubfields newSubfields_;
    std::string newText_;  // what has not gone to the spill file
    BufFile spill_;
    MsgStatus spillStatus_ = MsgStatus::Ok;
};

}  // namespace vlm
