#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace vlm::softmodem {

// Makes a telnet connection transparent: binary, character by character, the answering side echoes.
class Telnet {
public:
    // What to send first.
    std::string Open(bool answering);
    // Appends the payload to `data`, and the answers that the peer is due to `replies`.
    void Decode(std::string_view bytes, std::string& data, std::string& replies);
    static void Encode(std::string_view data, std::string& out);

private:
    enum class State { Data, AfterReturn, Command, Option, Subnegotiation, SubnegotiationCommand };

    void Step(std::uint8_t byte, std::string& data, std::string& replies);
    void Negotiate(std::uint8_t option, std::string& replies);

    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    std::bitset<256> ours_;
    std::bitset<256> theirs_;
    bool peerSendsBinary_ = false;
};

}  // namespace vlm::softmodem
