// routemap: the cheapest UUCP route from the local host to every host of the maps.

#include <cstdlib>
#include <iostream>
#include <new>

#include "routemap/map_parser.h"
#include "routemap/route_output.h"
#include "routemap/search.h"

namespace {

using namespace vlm::routemap;

constexpr int kBadOptions = 1;
constexpr int kFatal = 255;

// Dead links and traces go into the graph at once, in the order given.
bool ReadOptions(std::span<const std::string> arguments, Options& options, Graph& graph) {
    const std::string& program = graph.messages.program;
    OptionScanner scanner(arguments, graph.messages);
    bool mistaken = false;
    while (const auto option = scanner.RtGetOpt()) {
        // Applied before the host names are looked up, since the graph reads this same object:
        // folding to lower case reaches the -d and -t names that follow its option, not those
        // before it.
        Apply(*option, options);
        // Scanning goes on after a mistake, so the usage appears once, whereas one trace too many
        // ends it at once.
        mistaken |= option->letter == '?';
        if (option->letter == 'd') graph.DeclareDead(option->value);
        if (option->letter == 't' && !graph.RtLink_AddTrace(option->value)) {
            std::cerr << program << ": can trace only " << Graph::kMostTraces << " links\n";
            return false;
        }
    }
    options.mapFiles = scanner.Rest();
    if (mistaken) {
        std::cerr << "usage: " << program
                  << " [-vciDfI] [-l localname] [-d deadlink] [-t tracelink] [-g edgeout] [-s treeout] [-a avoid] "
                     "[files ...]\n";
    }
    return !mistaken;
}

int RtMain(std::span<const std::string> arguments, Messages& messages) {
    Options options;
    Graph graph(options, messages);
    if (!ReadOptions(arguments, options, graph)) return kBadOptions;
    if (options.localName.empty()) {
        options.localName = "lostinspace";
        std::cerr << messages.program << ": using \"" << options.localName << "\" for local name\n";
    }
    // Must precede parsing, which asks about domains only when local is set and replaces it if a
    // map deletes that host.
    graph.local = &graph.RtNode_Get(options.localName);

    const bool verbose = options.verbosity > 0;
    RtParse_Parse(graph);
    if (verbose) std::cerr << graph.table.nodeCount() << " nodes, " << graph.linkCount << " links, alloc 0k\n";
    RtMap_Run(graph);
    if (verbose) std::cerr << "allocation is 0k after mapping\n";
    // What std::cout still holds is written by std::exit, which flushes the standard streams
    // although it destroys no local object.
    RtPrint_Routes(graph, std::cout);
    if (verbose) std::cerr << "allocation is 0k after printing\n";
    // Taking a big graph apart link by link would add a fifth to the run.
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    Messages messages{std::cerr, argv[0], "[deadlinks]"};
    std::string reason;
    // RtMain returns only for bad options; otherwise it exits by itself or throws. A handler runs
    // after unwinding has destroyed the graph, which frees its memory before the message is built.
    try {
        return RtMain(std::vector<std::string>(argv + 1, argv + argc), messages);
    } catch (const RtFatal& fatal) {
        reason = fatal.text;
    } catch (const std::bad_alloc&) {
        reason = "out of memory (0k allocated)";
    }
    std::cerr << messages.program << ": " << reason << "; notify the authorities\n";
    return kFatal;
}
