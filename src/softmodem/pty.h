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
    // True while the computer has not read all that it was sent.
    bool HasUnreadInput() const;
    void DiscardUnreadInput() const;

private:
    std::string device_;
    platform::Descriptor master_;
    // Without it the master would see a hang-up between one program's exit and the next one's start.
    platform::Descriptor spareSlave_;
    platform::Descriptor claim_;
    std::shared_ptr<platform::ModemLines> lines_;
};

}  // namespace vlm::softmodem
