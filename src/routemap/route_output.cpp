#include "routemap/route_output.h"

#include <utility>

namespace vlm::routemap {
namespace {

// A member of a domain is addressed with the names of the domains above it.
std::string QualifiedName(const RtNode& node) {
    std::string name(node.name);
    for (const RtNode* above = node.route.parent; above != nullptr && above->hasDottedName();
         above = above->route.parent) {
        name += above->name;
    }
    return name;
}

std::string WithPercentDoubled(std::string_view text) {
    std::string doubled;
    for (const char c : text) doubled.append(c == '%' ? 2 : 1, c);
    return doubled;
}

class RoutePrinter {
public:
    RoutePrinter(Graph& graph, std::ostream& out) : graph_(graph), options_(graph.options), out_(out) {}

    void Run() {
        RtNode& local = *graph_.local;
        PrintLine(local.name, 0);
        path_.push_back({.node = &local, .host = &local, .next = local.links.begin()});
        while (!path_.empty()) {
            Step& step = path_.back();
            if (step.next == step.node->links.end()) {
                path_.pop_back();
            } else if (const RtLink& link = *step.next++; link.inTree) {
                RtPrint_Subtree(link);
            }
        }
    }

private:
    // A node on the way from the local host. Its route is the first `beforeUser` characters of
    // before_, then "%s", then the first `afterUser` characters of afterReversed_, backwards.
    struct Step {
        RtNode* node;
        const RtNode* host;  // the nearest on the way that is no network or domain
        std::forward_list<RtLink>::iterator next;
        Syntax entry;
        bool usedAt = false;
        std::size_t beforeUser = 0;
        std::size_t afterUser = 0;
    };

    void RtPrint_Subtree(const RtLink& link) {
        const Step& from = path_.back();
        RtNode& node = *link.target;
        // A hop out of a network is written like the one that led into it.
        const bool leavesNetwork = from.node->isNetLike() && path_.size() > 1;
        Step step{&node, node.isNetLike() ? from.host : &node, node.links.begin(),
                  leavesNetwork ? from.entry : link.syntax,
                  from.usedAt || (node.hasDottedName() && from.host != graph_.local)};
        before_.resize(from.beforeUser);
        afterReversed_.resize(from.afterUser);
        if (!node.isNetLike() && (!link.alias || from.host->hasDottedName())) AddHop(step);
        step.beforeUser = before_.size();
        step.afterUser = afterReversed_.size();
        path_.push_back(step);
        if (ShouldPrint(node)) Print(node);
    }

    void AddHop(Step& step) {
        Syntax syntax = step.entry;
        // An address may hold only one "@".
        if (syntax.character == '@' && std::exchange(step.usedAt, true)) syntax.character = '%';
        const std::string hop = WithPercentDoubled(syntax.Around(QualifiedName(*step.node)));
        if (syntax.hostSide) {
            before_ += hop;
        } else {
            afterReversed_.append(hop.rbegin(), hop.rend());
        }
    }

    bool ShouldPrint(RtNode& node) const {
        const auto isBetter = [&](const RtNode& other) {
            return &other != &node && other.route.mapped &&
                   (other.route.cost < node.route.cost || (other.route.cost == node.route.cost && !other.isCopy));
        };
        if (node.printed || node.FindInRing(isBetter) != nullptr) return false;
        if (!options_.terminalDomains || node.isNetLike() || !node.route.parent->hasDottedName()) return true;
        const auto isOwnLink = [&](const RtLink& link) { return link.target != node.route.parent && !link.alias; };
        return node.FindInRing([&](const RtNode& n) { return std::ranges::any_of(n.links, isOwnLink); }) != nullptr;
    }

    void Print(RtNode& node) {
        const Cost cost = (options_.firstHopCost ? *path_[1].node : node).route.cost;
        if (node.hasDottedName()) {
            if (DomainNeedsLine(node)) PrintLine(QualifiedName(node), cost);
        } else if (!node.network && !node.isPrivate) {
            PrintLine(node.name, cost);
        }
        for (RtNode* same = &node; !same->printed; same = same->ring) same->printed = true;
    }

    // The line of a public domain covers all domains below it.
    bool DomainNeedsLine(const RtNode& domain) const {
        const bool isTopLevel = !domain.route.parent->hasDottedName();
        for (const RtNode* above = domain.route.parent; above != nullptr && above->hasDottedName();
             above = above->route.parent) {
            if (!above->isPrivate) return false;
        }
        if (domain.isPrivate && isTopLevel && options_.verbosity > 0) {
            graph_.messages.out << "ignoring private top-level domain " << domain.name << '\n';
        }
        return !domain.isPrivate;
    }

    void PrintLine(std::string_view name, Cost cost) {
        line_ = options_.showCost ? std::to_string(cost) + '\t' : "";
        line_.append(name).append("\t").append(before_).append("%s").append(afterReversed_.rbegin(),
                                                                            afterReversed_.rend());
        out_ << line_.append("\n");
    }

    Graph& graph_;
    const Options& options_;
    std::ostream& out_;
    std::vector<Step> path_;
    std::string before_;
    std::string afterReversed_;
    std::string line_;
};

}  // namespace

void RtPrint_Routes(Graph& graph, std::ostream& out) {
    RoutePrinter(graph, out).Run();
    if (!out.flush()) throw RtFatal{"cannot write the routes"};
}

}  // namespace vlm::routemap
