// The ZConnect header lines of the native message base.
#include "areas/address.h"
#include "areas/entry_copy.h"
#include "areas/native/vlm_msg.h"
#include "foundation/records/board.h"
#include "foundation/records/user_rec.h"
#include "foundation/startup/startup.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::string_view LineName(HeaderLine line) {
    switch (line) {
        case HeaderLine::To:
            return "EMP";
        case HeaderLine::FidoTo:
            return "F-TO";
        case HeaderLine::MsgId:
            return "MID";
        case HeaderLine::ReplyId:
            return "BEZ";
        case HeaderLine::Route:
            return "ROT";
        case HeaderLine::Error:
            return "ERR";
        case HeaderLine::ForwardedBy:
            return "WAB";
        case HeaderLine::Organisation:
            return "ORG";
        case HeaderLine::PostAddress:
            return "POST";
        case HeaderLine::Phone:
            return "TELEFON";
        case HeaderLine::OrigRecipient:
            return "OEM";
        case HeaderLine::OrigSender:
            return "OAB";
        case HeaderLine::OrigRoute:
            return "O-ROT";
        case HeaderLine::DiscussionIn:
            return "DISKUSSION-IN";
        case HeaderLine::ReplyTo:
            return "ANTWORT-AN";
        case HeaderLine::CopyTo:
            return "KOP";
        case HeaderLine::Mailer:
            return "MAILER";
        case HeaderLine::Keywords:
            return "STICHWORT";
        case HeaderLine::Summary:
            return "ZUSAMMENFASSUNG";
    }
    return {};
}

// A forwarded message gets these lines anew, or loses them.
constexpr std::array kRewrittenLines = std::to_array<std::string_view>({"LEN",
                                                                        "KOM",
                                                                        "EMP",
                                                                        "BEZ",
                                                                        "MID",
                                                                        "BET",
                                                                        "EDA",
                                                                        "DDA",
                                                                        "FILE",
                                                                        "O-EDA",
                                                                        "LDA",
                                                                        "F-TO",
                                                                        "ORG",
                                                                        "POST",
                                                                        "TELEFON",
                                                                        "ANTWORT-AN",
                                                                        "MAILER",
                                                                        "STICHWORT",
                                                                        "ZUSAMMENFASSUNG",
                                                                        "ABS",
                                                                        "STAT",
                                                                        "ROT",
                                                                        "ERR",
                                                                        "WAB",
                                                                        "ZNETZ-CONV",
                                                                        "O-ROT",
                                                                        "OEM",
                                                                        "DISKUSSION-IN",
                                                                        "KOP"});

}  // namespace

void VLMMsg::PutHeaderLine(std::string_view name, std::string_view value) {
    if (!value.empty()) WriteLine(std::string(name) + ": " + Str_Trim(value), TextPart::Header);
}

void VLMMsg::SetExtLine(std::string_view name, std::string_view value) {
    PutHeaderLine("X-" + std::string(name), value);
}

void VLMMsg::SetLine(HeaderLine line, std::string_view value) {
    std::string text = Entry_OneLine(value);
    if (line == HeaderLine::To) text = text.substr(0, text.find(' '));
    if (line == HeaderLine::FidoTo) text = text.substr(0, text.find('@'));
    PutHeaderLine(LineName(line), text);
}

std::string VLMMsg::GetLine(HeaderLine line) { return FindHeaderLine(LineName(line)).value_or(""); }

std::string VLMMsg::FirstValue(std::string_view name) {
    ForgetHeaderSearch();
    std::string value = FindHeaderLine(name).value_or("");
    ForgetHeaderSearch();
    return value;
}

void VLMMsg::SetFrom(std::string_view sender) {
    header_.sender = Entry_OneLine(sender);
    PutHeaderLine("ABS", sender);
}

std::string VLMMsg::GetFrom(bool stored) { return stored ? header_.sender.str() : FirstValue("ABS"); }

void VLMMsg::SetSubject(std::string_view text, bool) {
    const std::string subject = text.empty() ? "<no subject>" : Entry_OneLine(text);
    header_.subject = subject;
    if (!std::exchange(subjectWritten_, true)) PutHeaderLine("BET", subject);
}

std::string VLMMsg::GetSubject(bool stored, int, bool restart) {
    if (!restart) return {};
    return textOpen_ && !stored ? FirstValue("BET") : header_.subject.str();
}

void VLMMsg::SetDate(std::int32_t seconds, DateKind kind) {
    const auto putLine = [&](std::string_view name) {
        const GlobDataRec& global = board().globData;
        if (seconds > 0) PutHeaderLine(name, Date_SecsToZConnect(seconds, global.timeZone, global.summerTime));
    };
    switch (kind) {
        case DateKind::Created:
            header_.createdDate = seconds;
            return putLine("EDA");
        case DateKind::Delete:
            header_.deleteDate = seconds;
            return putLine("LDA");
        case DateKind::Stored:
            header_.storedDate = seconds;
            return;
        case DateKind::File:
            return putLine("DDA");
        case DateKind::OrigCreated:
            return putLine("O-EDA");
        case DateKind::LastAccess:
            return;
    }
}

std::int32_t VLMMsg::GetDate(DateKind kind) {
    const auto lineOr = [&](std::string_view name, Seconds otherwise) {
        const std::string text = FirstValue(name);
        return text.empty() ? otherwise : Date_ZConnectToSecs(text);
    };
    switch (kind) {
        case DateKind::Created:
            return header_.createdDate;
        case DateKind::Delete:
            return header_.deleteDate;
        case DateKind::Stored:
            return header_.storedDate;
        case DateKind::File:
            return lineOr("DDA", GetContentType() == ContentType::Binary ? header_.createdDate.get() : 0);
        case DateKind::OrigCreated:
            return lineOr("O-EDA", 0);
        case DateKind::LastAccess:
            break;
    }
    return 0;
}

void VLMMsg::SetPrio(std::int32_t priority) {
    if (priority != 0) PutHeaderLine("PRIO", Str_LongToText(priority));
}

std::int32_t VLMMsg::GetPrio() { return Str_TextToLong(FirstValue("PRIO")); }

void VLMMsg::SetContentType(ContentType type) {
    header_.contentType = type;
    if (type == ContentType::Transparent) PutHeaderLine("TYP", "TRANSPARENT");
    if (type == ContentType::Binary) PutHeaderLine("TYP", "BIN");
}

std::string VLMMsg::UserAddress(const UserRec& user, std::string_view) {
    std::string address = Addr_UserAddress(board(), user);
    if (user.showRealName && !user.realName.empty()) address += " (" + user.realName.str() + ")";
    return address;
}

std::string VLMMsg::LocalAddress() { return Addr_MakeMsgId(board()); }

bool VLMMsg::CopyFrom(const CopyRequest& request) {
    if (!Entry_CopyCommon(*this, request)) return false;
    SetContentType(request.source.GetContentType());
    if (request.source.kind() == kind()) {
        CopyOriginLines(request);
    } else {
        CopyForeignOrigin(request);
    }
    if (CopyKeepsSender(request.kind)) SetForwardedBy(Addr_UserAddress(board(), request.user));
    return true;
}

void VLMMsg::CopyForeignOrigin(const CopyRequest& request) {
    AreaBase& source = request.source;
    SetExtLine("VLM-O-ROT", source.PeekLine(HeaderLine::Route));
    SetExtLine("VLM-OEM", source.PeekLine(HeaderLine::To));
    SetExtLine("VLM-OAB", source.GetFrom(false));
    if (CopyKeepsSender(request.kind)) SetFrom("ANONYMUS_FILE_OR_MSG-BASE@" + MailDomain(board()));
}

void VLMMsg::CopyOriginLines(const CopyRequest& request) {
    AreaBase& source = request.source;
    SetOrigRoute(source.PeekLine(HeaderLine::Route));
    PutHeaderLine("O-EDA", source.FindHeaderLine("EDA").value_or(""));
    for (std::string to = source.GetTo(); !to.empty(); to = source.GetTo()) SetOrigRecipient(to);
    if (!CopyKeepsSender(request.kind)) return SetOrigSender(source.GetFrom(false));

    std::vector<std::string_view> excluded(kRewrittenLines.begin(), kRewrittenLines.end());
    if (GetContentType() != ContentType::Text) excluded.emplace_back("TYP");
    Entry_CopyHeaderLines(source, *this, excluded);
    SetFrom(source.GetFrom(false));
}

}  // namespace vlm
