#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace vlm::bench {

template <typename Work>
double Seconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One row of the table, in seconds. The target is met when ours / peer is at most `mostRatio`.
inline void Report(const std::string& name, double ours, const std::string& peerName, double peer, double mostRatio) {
    std::printf("%s\t%g\t%s\t%g\t%g\n", name.c_str(), ours, peerName.c_str(), peer, mostRatio);
}

}  // namespace vlm::bench
