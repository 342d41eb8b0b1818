#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "routemap/host_table.h"

namespace vlm::routemap {

// What the map statements and the options build.
class Graph {
public:
    static constexpr std::size_t kMostTraces = 16;

    Graph(const Options& settings, Messages& errorOutput)
        : options(settings), messages(errorOutput), table(settings, errorOutput) {}

    RtNode& RtNode_Get(std::string_view name);
    void RtNode_Alias(RtNode& one, RtNode& other);
    // Later references to its name make a new host.
    void DeleteHost(RtNode& node);

    RtLink& RtLink_Add(RtNode& from, RtNode& to, Cost cost, Syntax syntax = {});
    // Without `to`, these are about the host itself, and about all its links.
    void RtLink_Dead(RtNode& from, RtNode* to);
    void RtLink_Delete(RtNode& from, const RtNode* to);
    // Members in the order written. Without `net`, an unnamed one is made.
    void RtNet_Add(RtNode* net, std::span<RtNode* const> members, Cost cost, Syntax syntax);
    void RtParse_Adjust(RtNode& node, Cost cost);

    // Both take "host" or "host!host". Adding fails when there are too many traces.
    void DeclareDead(std::string_view text);
    [[nodiscard]] bool RtLink_AddTrace(std::string_view text);
    bool IsTraced(const RtNode& from, const RtNode& to) const;

    const Options& options;
    Messages& messages;
    HostTable table;
    RtNode* local = nullptr;
    long linkCount = 0;
    long terminalCount = 0;

private:
    struct Trace {
        const RtNode* first;
        const RtNode* second;
    };
    void TraceLink(const RtNode& from, const RtLink& link, const char* remark) const;
    void RtDom_Check(std::string_view label);

    std::vector<Trace> traces_;
    std::set<std::string, std::less<>> askedLabels_;
    int unnamedNets_ = 0;
};

}  // namespace vlm::routemap
