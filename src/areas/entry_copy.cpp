/*
 * Copies an entry from one area object into another, which may be of a different base kind.
 * Entry_CopyCommon checks that the target can take the content, opens the source text and then
 * sets fields, sender, recipients, comment and body in that order; a binary entry gets a reference
 * to its file in place of a body. The remaining functions do single steps of such a copy and move
 * text in blocks. Starting the new entry and storing it are left to the calling code.
 */
#include "areas/entry_copy.h"

#include <algorithm>
#include <array>
#include <utility>

#include "areas/address.h"
#include "areas/entry_template.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/shared_file.h"
#include "foundation/io/text_file.h"
#include "foundation/log/log.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/board.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/collections.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using Block = std::array<char, 2048>;

void CopyFields(AreaBase& source, AreaBase& target) {
    target.SetRoute(" ");
    // The copy counts as created now, with a message id of its own, while the dates of the file
    // and its last access stay those of the source.
    target.SetDate(Date_Now(), DateKind::Created);
    target.SetMsgId(target.LocalAddress());
    target.SetSubject(source.GetWholeSubject());
    target.SetCost(source.GetCost());
    for (const DateKind kind : {DateKind::File, DateKind::LastAccess}) target.SetDate(source.GetDate(kind), kind);
    for (int slot = 0; slot < AreaBase::kKeywordSlots; ++slot) target.SetKeyword(source.GetKeyword(slot), slot);
    target.SetExtraLong(source.GetExtraLong());
    target.SetFileName(source.GetFileName());
    target.SetDownloads(source.GetDownloads());
    for (const EntryFlag flag : {EntryFlag::Bit16, EntryFlag::Bit32, EntryFlag::Free, EntryFlag::NoTime}) {
        target.SetFlag(flag, source.HasFlag(flag));
    }
}

void CopyAuthorLines(AreaBase& source, AreaBase& target) {
    using enum HeaderLine;
    target.SetDate(source.GetDate(DateKind::Delete), DateKind::Delete);
    for (const HeaderLine line : {FidoTo, Organisation, PostAddress, Phone, ReplyTo, Mailer, Keywords, Summary}) {
        target.SetLine(line, source.PeekLine(line));
    }
    for (const HeaderLine line : {ReplyId, OrigRecipient, DiscussionIn, CopyTo}) {
        // These lines may occur several times. Each GetLine hands out the next value and an empty
        // one ends the loop, whereas PeekLine above takes a single value.
        for (std::string value = source.GetLine(line); !value.empty(); value = source.GetLine(line)) {
            target.SetLine(line, value);
        }
    }
    target.SetIsReceipt(source.IsReceipt());
}

void SetTargets(AreaBase& target, const CopyRequest& request) {
    // Without a list the entry is addressed to the target area itself.
    if (request.targets == nullptr) return target.SetTo(target.GetName());
    const bool forAll = request.targetIndex < 1;
    for (int index = 1; index <= request.targets->Count(); ++index) {
        // The chosen recipient is left out here and set last, after the loop.
        if (index == request.targetIndex) continue;
        const std::string item = request.targets->GetAt(index);
        // With no index chosen, all names and non-Fido addresses become recipients. With one
        // chosen, the others do so only if they suit the message: addresses when it is scrambled,
        // names when it isn't. Take a plain message for entry 2 of a name and two addresses: the
        // name is a recipient, the third item goes into the line for other recipients, and entry 2
        // follows as recipient.
        const bool isRecipient = Addr_IsAddress(item) ? (forAll || target.IsScrambled()) && !Addr_IsFido(item)
                                                      : forAll || !target.IsScrambled();
        if (isRecipient) {
            target.SetTo(item);
        } else {
            target.SetExtLine(kOtherRecipientLine, item);
        }
    }
    if (!forAll) target.SetTo(request.targets->GetAt(request.targetIndex));
}

void WriteForwardHead(AreaBase& source, AreaBase& target) {
    const std::string name = target.board().portData.textDir.str() + "FORWHEAD.ASC";
    if (!Dos_FileExists(name)) return;
    TextReader head = OpenTextFile(name);
    while (const auto line = head.ReadLine()) target.WriteLine(Entry_FillTemplate(source, *line), TextPart::Body);
}

}  // namespace

bool Entry_CopyCommon(AreaBase& target, const CopyRequest& request) {
    AreaBase& source = request.source;
    const bool binary = source.GetContentType() == ContentType::Binary;
    // A binary entry needs a target that can hold files, a text entry a message base. This is
    // settled before the target is touched.
    if (binary ? !Base_CanHoldFiles(target) : !Base_IsMsgBase(target)) {
        Log_ShowLine("Base-Type not match");
        return false;
    }

    // Has to precede the copying, as a native base reads its header lines from the text.
    source.OpenText();
    CopyFields(source, target);
    if (CopyKeepsSender(request.kind)) {
        CopyAuthorLines(source, target);
    } else {
        target.SetFrom(target.UserAddress(request.user, Str_LongToText(target.area().akaNumber)));
        target.SetMailer(kMailerName);
        Entry_SetUserHeaders(request.user, target);
    }
    SetTargets(target, request);

    // The new comment goes in ahead of the one from the source. The result is ignored, since
    // having no comment file is normal.
    Entry_AppendFile(request.commentFile, target, TextPart::Comment);
    if (!Entry_CopyPart(source, target, TextPart::Comment)) return false;
    if (binary) {
        const std::string file = source.GetFullFileName();
        target.SetTextFile(file, source.IsOnCd());
        // A file base only refers to a file on a CD-ROM, which need not be in the drive.
        return (source.IsOnCd() && Base_IsFileBase(target)) || (!file.empty() && Dos_FileExists(file));
    }
    // The head is written to the body first, so it stands above the forwarded text.
    if (request.forwardHead) WriteForwardHead(source, target);
    return Entry_CopyPart(source, target, TextPart::Body);
}

void Entry_SetUserHeaders(const UserRec& user, AreaBase& target) {
    target.SetOrganisation(user.organisation);
    if (user.showPhone) target.SetPhone("V+" + user.phone.str());
    if (user.showPostalAddress) {
        target.SetPostAddress(user.postalCode.str() + " " + user.city.str() + " - " + user.street.str());
    }
    const std::string_view redirect = user.redirect;
    // The dots on both sides make the box name match only as a whole part of the domain, not as a
    // piece of a longer word.
    const bool atThisBox = Str_ContainsNoCase(redirect, "." + target.board().globData.boxName.str() + ".");
    // A reply address needs a dot after its '@'. Without an '@' the inner find gives npos, the
    // search from there finds nothing, and a bare user name sets no reply line.
    if (!atThisBox && redirect.find('.', redirect.find('@')) != std::string_view::npos) target.SetReplyTo(redirect);
}

void Entry_CopyHeaderLines(AreaBase& source, AreaBase& target, std::span<const std::string_view> excluded) {
    // In blocks, since ReadLine would break long lines.
    std::string text;
    Block block;
    source.SetPos(0, TextPart::Header);
    while (const std::size_t count = source.ReadBlock(block, TextPart::Header)) text.append(block.data(), count);

    for (std::string_view rest = text; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find("\r\n"));
        // The first blank line ends the header; what follows isn't copied.
        if (line.empty()) break;
        // A line without a key is looked up as an empty key, so it is kept unless `excluded` lists
        // that.
        if (std::ranges::count(excluded, Str_HeaderKey(line).value_or("")) == 0)
            target.WriteLine(line, TextPart::Header);
        // The last line may lack its CR LF. With 10 characters left and a line of 10, the minimum
        // removes 10 and not 12, which would run past the end.
        rest.remove_prefix(std::min(line.size() + 2, rest.size()));
    }
}

bool Entry_CopyPart(AreaBase& source, AreaBase& target, TextPart part) {
    const std::int32_t size = source.GetSize(part);
    // An empty part is a success with nothing to do, so Entry_CopyCommon goes on when there is no
    // comment.
    if (size <= 0) return true;
    source.SetPos(0, part);
    // A Fido text may end its lines with a CR alone, which the other bases would show as one line.
    const bool addLineFeeds = Base_IsFidoBase(source) && !Base_IsFidoBase(target);
    Block block;
    // `left` counts bytes of the source, not the converted ones. A part of 5000 bytes needs at
    // least three reads, of 2048, 2048 and 904.
    for (auto left = static_cast<std::size_t>(size); left > 0;) {
        const std::size_t count = source.ReadBlock({block.data(), std::min(left, block.size())}, part);
        // The source ended before its stated size; the blocks written so far remain in the target.
        if (count == 0) return false;
        std::string bytes(block.data(), count);
        // Dropping each LF first keeps a CR LF from becoming CR CR LF or gaining a second LF. It
        // also works when the pair is split between two blocks, as each half is handled by itself.
        if (addLineFeeds) bytes = Str_ReplaceAll(Str_ReplaceAll(bytes, "\n", ""), "\r", "\r\n");
        target.WriteBlock(bytes, part);
        left -= count;
    }
    return true;
}

bool Entry_AppendFile(std::string_view fileName, AreaBase& target, TextPart part) {
    if (fileName.empty() || !Dos_FileExists(fileName)) return false;
    SharedFile file = Dos_Reset(fileName, FileAccess::ReadOnly);
    if (!file) return false;
    Block block;
    // Lives across blocks, so that a CR at the end of one and the LF at the start of the next
    // still count as a pair.
    char previous = '\0';
    while (const auto count = Dos_ReadSome(file, block)) {
        // Zero bytes mean the end of the file. A read that fails leaves the loop instead and gives
        // false, though earlier blocks may already be in the target.
        if (*count == 0) return true;
        std::string text;
        for (const char c : std::span(block).first(*count)) {
            // A lone LF gets a CR before it, while an existing CR LF stays as it is. The exchange
            // must stand left of the &&, or `previous` would be updated only at an LF.
            if (std::exchange(previous, c) != '\r' && c == '\n') text += '\r';
            text += c;
        }
        target.WriteBlock(text, part);
    }
    return false;
}

}  // namespace vlm
