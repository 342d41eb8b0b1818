#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>

#include "areas/fido/buf_file.h"
#include "areas/fido/msg_driver.h"
#include "foundation/records/record_types.h"
#include "platform/clock.h"

namespace vlm {

// The start of a message file. The text follows and ends with a NUL.
struct FidoMsgHeader {
    std::array<char, 36> sender{};
    std::array<char, 36> recipient{};
    std::array<char, 72> subject{};
    std::array<char, 20> dateText{};
    LeU16 timesRead;
    LeU16 destinationNode;
    LeU16 originNode;
    LeU16 cost;
    LeU16 originNet;
    LeU16 destinationNet;
    LeU32 written;  // both a DosTime
    LeU32 arrived;
    LeU16 replyTo;
    LeU16 attributes;
    LeU16 nextReply;
};
VLM_LAYOUT(FidoMsgHeader, 190, VLM_AT(0, sender), VLM_AT(36, recipient), VLM_AT(72, subject), VLM_AT(144, dateText),
           VLM_AT(164, timesRead), VLM_AT(166, destinationNode), VLM_AT(168, originNode), VLM_AT(170, cost),
           VLM_AT(172, originNet), VLM_AT(174, destinationNet), VLM_AT(176, written), VLM_AT(180, arrived),
           VLM_AT(184, replyTo), VLM_AT(186, attributes), VLM_AT(188, nextReply));

// A directory with a file <number>.msg for each message. There is no lock: a new message is finished under a
// temporary name. Zones and points stand in the control lines only.
class FidoMsgDriver final : public MsgDriver {
public:
    FidoMsgDriver();
    ~FidoMsgDriver() override { newFile_.Discard(); }

    // For addresses whose zone no control line names.
    void SetDefaultZone(std::uint16_t zone) { defaultZone_ = zone; }

    void SetPath(std::string_view path) override;
    MsgStatus Open() override { return MsgStatus::Ok; }
    void Close() override;
    MsgStatus Create(std::int32_t maxMessages, std::int32_t keepDays) override;
    bool Exists() override;
    // At least 1: tossers keep their high-water mark under that number.
    std::int32_t GetHighNum() override;
    std::int32_t GetMsgCount() override;
    std::int32_t GetLastRead(std::int32_t user) override;
    MsgStatus SetLastRead(std::int32_t user, std::int32_t number) override;
    bool IsDeleted() override { return !MsgFile_Exists(FileOf(GetMsgNum())); }

private:
    std::optional<std::int32_t> NumberAfter(std::int32_t number) override;
    std::optional<std::int32_t> NumberBefore(std::int32_t number) override;
    std::optional<MsgHeader> LoadHeader(std::int32_t number) override;
    MsgStatus LoadText(std::string& text) override;
    void BeginNew() override;
    void AddText(std::string_view text) override;
    StoreResult StoreNew() override;
    MsgStatus StoreHeader(const MsgHeader& header) override;
    MsgStatus Remove() override;

    std::string FileOf(std::int32_t number) const;
    void ScanDirectory();
    void RefreshNumbers();
    StoreResult GiveNumber();

    std::string directory_;
    std::uint16_t defaultZone_ = 1;
    std::set<std::int32_t> numbers_;
    std::optional<platform::Millis> scanned_;

    std::int32_t loadedNumber_ = 0;
    FidoMsgHeader record_;
    std::string loadedText_;

    BufFile newFile_;
    std::string newName_;
};

}  // namespace vlm
