// Stands between the line and a child program that gets it, when bytes that came from the line before must reach
// the child first: the child reads a pipe, which this fills with those bytes and then with the line's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/descriptor.h"

namespace vlm::platform {

class LineRelay {
public:
    // Null when no pipe can be made. `line` is the device's input, which only the relay reads while it runs.
    static std::unique_ptr<LineRelay> Start(int line, std::string ahead);

    // The child's input.
    int childInput() const { return pipeOut_.get(); }

    // What should wake the relay, and the moves that can be made without blocking.
    void AddWatches(std::vector<Watch>& watches) const;
    void Serve();

    // Once the child is gone: what it did not read, in the order in which it came.
    std::string Stop();

private:
    LineRelay(int line, Descriptor pipeOut, Descriptor pipeIn, std::string ahead);

    bool ReadLine();

    int line_;
    // The relay keeps the pipe's far end too: it takes back what the child left there, and never meets a closed pipe.
    Descriptor pipeOut_;
    Descriptor pipeIn_;
    std::string pending_;  // read from the line, not yet in the pipe
};

}  // namespace vlm::platform
