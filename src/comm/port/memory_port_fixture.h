/*
 * Plays a line in memory: Receive fills the port's input, and what is written goes through the
 * send buffer into sent_, where TakeSent collects it. Everything happens within the calls
 * themselves, so a character has gone out and the peer has answered before PutChar returns, unless
 * output is held.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "comm/port/none_port.h"
#include "platform/uart_registers.h"

namespace vlm {

// A buffered port whose other end is the test. It starts with a carrier.
class MemoryPort : public NonePort {
public:
    explicit MemoryPort(std::size_t inputSize = 8192, std::size_t outputSize = 8192)
        : NonePort({.line = {.speed = 38400},
                    .inputSize = inputSize,
                    .outputSize = outputSize,
                    .options = kPortPartialWrites | kPortIgnoreCase}) {
        SetCarrier(true);
    }

    void Receive(std::string_view data) { input_.Append(data); }
    std::string TakeSent() { return std::exchange(sent_, {}); }
    void SetCarrier(bool on) { modemStatus_ = on ? platform::msr::kCarrier | platform::msr::kDsr : 0; }
    // While held, output stays in the send buffer.
    void HoldOutput(bool held) {
        // Releasing the output sends what has piled up at once; holding it makes the loop in
        // StartSending end before its first pass.
        held_ = held;
        StartSending();
    }
    // Called for each character that goes out, to play a peer that answers.
    void OnSend(std::function<void(char)> peer) { peer_ = std::move(peer); }

    bool CharReady() override { return !input_.empty(); }
    char GetChar() override {
        Async_SetStatus(PortStatus::Ok);
        return input_.empty() ? ReportNoChar() : input_.Pop();
    }
    bool CanSend() override { return !output_.full(); }
    void PutChar(char character) override {
        Async_SetStatus(PortStatus::Ok);
        // Output can only be full here while it is held. The character is then dropped with a
        // warning.
        if (output_.full()) return ReportWarning(PortStatus::BufferFull);
        output_.Push(character);
        StartSending();
    }
    void StartSending() override {
        while (!held_ && !output_.empty()) {
            sent_ += output_.Pop();
            // The character is in sent_ before the peer hears of it, and the peer may answer with
            // Receive from within this call.
            if (peer_) peer_(sent_.back());
        }
    }
    BufferCounts GetBufferCounts() override { return {input_.room(), output_.room(), input_.size(), output_.size()}; }
    void FlushBuffers(bool input, bool output) override {
        if (input) input_.Clear();
        if (output) output_.Clear();
    }

private:
    std::string sent_;
    bool held_ = false;
    std::function<void(char)> peer_;
};

}  // namespace vlm
