#include "softmodem/telnet.h"

#include <algorithm>

namespace vlm::softmodem {
namespace {

constexpr std::uint8_t kEndSub = 240, kBeginSub = 250, kWill = 251, kWont = 252, kDo = 253, kDont = 254, kIac = 255;
constexpr std::uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3;
constexpr char kIacCharacter = static_cast<char>(kIac);

std::string Command(std::uint8_t verb, std::uint8_t option) {
    return {kIacCharacter, static_cast<char>(verb), static_cast<char>(option)};
}

}  // namespace

std::string Telnet::Open(bool answering) {
    std::string offer;
    for (const std::uint8_t option : {kBinary, kSuppressGoAhead}) {
        ours_[option] = theirs_[option] = true;
        offer += Command(kWill, option) + Command(kDo, option);
    }
    (answering ? ours_ : theirs_)[kEcho] = true;
    return offer + Command(answering ? kWill : kDo, kEcho);
}

// Only a change of state is answered, so two sides can never loop.
void Telnet::Negotiate(std::uint8_t option, std::string& replies) {
    const bool aboutThem = verb_ == kWill || verb_ == kWont;
    const bool wanted = verb_ == kWill || verb_ == kDo;
    auto enabled = (aboutThem ? theirs_ : ours_)[option];
    if (aboutThem && option == kBinary) peerSendsBinary_ = wanted;
    if (enabled == wanted) return;
    const bool agreed = wanted && (option == kBinary || option == kSuppressGoAhead);
    enabled = agreed;
    replies += Command(aboutThem ? (agreed ? kDo : kDont) : (agreed ? kWill : kWont), option);
}

void Telnet::Step(std::uint8_t byte, std::string& data, std::string& replies) {
    switch (state_) {
        case State::AfterReturn:
            // Outside binary mode, Enter comes as CR NUL or CR LF.
            state_ = State::Data;
            if (byte == '\0' || byte == '\n') break;
            [[fallthrough]];
        case State::Data:
            if (byte != kIac) data += static_cast<char>(byte);
            state_ = byte == kIac                        ? State::Command
                     : byte == '\r' && !peerSendsBinary_ ? State::AfterReturn
                                                         : State::Data;
            break;
        case State::Command:
            verb_ = byte;
            if (byte == kIac) data += kIacCharacter;
            state_ = byte == kBeginSub               ? State::Subnegotiation
                     : byte >= kWill && byte != kIac ? State::Option
                                                     : State::Data;
            break;
        case State::Option:
            Negotiate(byte, replies);
            state_ = State::Data;
            break;
        case State::Subnegotiation:
            if (byte == kIac) state_ = State::SubnegotiationCommand;
            break;
        case State::SubnegotiationCommand:
            state_ = byte == kEndSub ? State::Data : State::Subnegotiation;
            break;
    }
}

void Telnet::Decode(std::string_view bytes, std::string& data, std::string& replies) {
    while (!bytes.empty()) {
        const bool transparent = state_ == State::Data && peerSendsBinary_;
        const std::size_t run = transparent ? std::min(bytes.find(kIacCharacter), bytes.size()) : 0;
        data += bytes.substr(0, run);
        if (run == 0) Step(static_cast<std::uint8_t>(bytes[0]), data, replies);
        bytes.remove_prefix(std::max<std::size_t>(run, 1));
    }
}

void Telnet::Encode(std::string_view data, std::string& out) {
    for (std::size_t at = 0; (at = data.find(kIacCharacter)) != std::string_view::npos; data.remove_prefix(at + 1)) {
        out.append(data.substr(0, at + 1)) += kIacCharacter;
    }
    out += data;
}

}  // namespace vlm::softmodem
