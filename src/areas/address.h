// The targets of a message. "/..." is an area name, a text that starts with a digit and has no "@" an area number,
// anything else a user name or a mail address. "-1" is the caller's private mail, "-2" the net-mail area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/util/fido_addr.h"

namespace vlm {

struct AreaRec;
struct Board;
struct UserRec;

// Neither an area name nor an area number.
[[nodiscard]] bool Addr_IsAddress(std::string_view text);
// Has a ":" behind the "@", or ends in the pseudo-domain that VLM_FIDO_DOMAIN names (".fidonet.local" if unset).
[[nodiscard]] bool Addr_IsFido(std::string_view text);
// Has no "@", or the board's own mail domain behind it.
[[nodiscard]] bool Addr_IsLocal(const Board& board, std::string_view text);
// A well-formed area name, mail address or user name.
[[nodiscard]] bool Addr_IsValid(std::string_view text);

// The part before the "@"; for "-1" the caller's name.
[[nodiscard]] std::string Addr_UserName(std::string_view text, const UserRec* caller = nullptr);
// Without the " (Real Name)".
[[nodiscard]] std::string Addr_StripComment(std::string_view text);
[[nodiscard]] std::string Addr_UserAddress(const Board& board, const UserRec& user);
// The user's address for -1, his Fido address for -2, else the number in eight digits.
[[nodiscard]] std::string Addr_OfAreaId(const Board& board, const UserRec& user, std::int32_t id);
[[nodiscard]] std::string Addr_MakeMsgId(const Board& board);

// Takes one number, and the separator behind it, off the front of a Fido address: 0 when nothing is left, -1 when
// it is no number. `skipLetter` first drops a leading letter.
int Addr_FidoNumber(std::string_view& text, bool skipLetter);

struct FidoRecipient {
    std::string name;
    FidoAddr address;
};

// "name@2:240/5853.1" or "name@p1.f5853.n240.z2". Underscores are removed from the name.
[[nodiscard]] std::optional<FidoRecipient> Addr_ParseFido(std::string_view text);
// "name@zone:net/node.point".
[[nodiscard]] std::string Addr_FidoText(std::string_view name, const FidoAddr& address);

enum class AkaBy { Zone, Number };

// One of the board's own addresses from FIDOAKA.CFG; number 1 is the main one. A miss is logged.
[[nodiscard]] std::optional<FidoAddr> FidoAka_Get(const Board& board, std::int32_t number, AkaBy by);
// Whether FIDOAKA.CFG names the address as one of the board's own. Nothing is logged.
[[nodiscard]] bool FidoAka_IsOwn(const Board& board, const FidoAddr& address);

// The user's real name at the main address (empty without one), at the area's address, and at the address for the
// zone of `text`. The last two fall back on the first.
[[nodiscard]] std::string Addr_UserFido(const Board& board, const UserRec& user);
[[nodiscard]] std::string Addr_UserFidoForArea(const Board& board, const UserRec& user, const AreaRec& area);
[[nodiscard]] std::string Addr_UserFidoForText(const Board& board, const UserRec& user, std::string_view text);

}  // namespace vlm
