#pragma once

#include <memory>
#include <string>

#include "platform/descriptor.h"
#include "platform/modem_lines.h"

namespace vlm::softmodem {

// The modem's serial connector: a raw pty, a link to it at `device`, and the side file of modem
// lines. Throws std::runtime_error when it cannot be made; removes both files at its end.
class Pty {
public:
    explicit Pty(std::string device);
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    ~Pty();

    int master() const { return master_.get(); }
    platform::ModemLines& lines() const { return *lines_; }
    // False while no program has the line open; what is sent to it meanwhile waits for the next one.
    bool IsOpen() const;
    // True while the computer has not read all that it was sent.
    bool HasUnreadInput() const;
    void DiscardUnreadInput() const;

private:
    // The computer's end, held only for a moment: the line counts as open while a descriptor of it is.
    platform::Descriptor OpenSlave() const;

    std::string device_;
    platform::Descriptor master_;
    std::string slave_;
    platform::Descriptor claim_;
    std::shared_ptr<platform::ModemLines> lines_;
};

}  // namespace vlm::softmodem
