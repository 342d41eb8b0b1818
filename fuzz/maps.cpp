// UUCP maps, from the parser to the printed routes.
#include <sstream>

#include "routemap/map_parser.h"
#include "routemap/route_output.h"
#include "routemap/search.h"
#include "target.h"

namespace vlm::fuzz {
namespace {

using namespace routemap;

class Maps final : public Target {
    Inputs Seeds() override {
        const std::string hosts =
            "# map\nhome a(DAILY/2), @b(10+5*(2-1)), <c>(LOCAL), d!(FAST)\na e(HOURLY),\n\tb%(-1)\n"
            "b = bee, \"b 2\"\nnet = @{a, e, f}(DEDICATED)\n= {g, home}\n";
        const std::string domains = "home .org(5), x.org\n.org = {.sub, y}\n.sub = {z}\nz <home>, .com(DEAD)\n";
        const std::string commands =
            "private {a, q}\nfile {other}\nhome a, q\ndead {a!e, f}\ndelete {home!d, g}\nadjust {a(+5), b(-1), e}\n"
            "gatewayed {net}\ngateway {net!a}\nprivate {}\n";
        // 31 has all five bits set, so the last seed runs with every option on.
        return {Choice(0) + hosts, Choice(1) + domains, Choice(31) + hosts + domains + commands};
    }

    void Run(std::string_view input) override {
        // Five options with one bit each make 32 choices; a sixth option would need 64. A choice
        // of 5 turns on options 0 and 2.
        const std::size_t switches = TakeChoice(input, 32);
        const auto on = [switches](int bit) { return (switches >> bit & 1) != 0; };
        Options options{on(0), on(1), on(2), on(3), on(4)};
        // Takes both messages and routes, and is not looked at: a run is about the stages coming
        // to an end.
        std::ostringstream output;
        Messages messages{output, "routemap", "map"};
        try {
            Graph graph(options, messages);
            // Set before the map is parsed, so "home" is the local host whatever the input says.
            // The seeds therefore give that name links.
            graph.local = &graph.RtNode_Get("home");
            // Each stage works on the graph the one before has filled, and RtFatal from one skips
            // those after it.
            ParseMap(input, graph);
            RtMap_Run(graph);
            RtPrint_Routes(graph, output);
        } catch (const RtFatal&) {
            // The program's way to refuse a map.
        }
    }
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Maps>(); }

}  // namespace vlm::fuzz
