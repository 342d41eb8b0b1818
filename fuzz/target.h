// A fuzz target: one reader of outside bytes, and the inputs from which the search for its faults starts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::fuzz {

using Inputs = std::vector<std::string>;

class Target {
public:
    virtual ~Target() = default;

    virtual Inputs Seeds() = 0;
    // For mutations to put in: names that the code looks up where the fuzzer cannot see them.
    virtual Inputs Words() { return {}; }
    // No run may depend on an earlier one, or a finding cannot be repeated.
    virtual void Run(std::string_view input) = 0;
};

// Each fuzz program defines this.
std::unique_ptr<Target> MakeTarget();

// Makes a finding of a broken promise.
void Require(bool holds, const char* promise);

// Takes the input's first byte as a choice among `count` cases. In a seed, Choice(n) chooses case n.
std::size_t TakeChoice(std::string_view& input, std::size_t count);
inline std::string Choice(std::size_t number) { return {static_cast<char>(number)}; }

}  // namespace vlm::fuzz
