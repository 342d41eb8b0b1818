// A counting loop in the script language against the same loop in bash.
#include <cstdlib>

#include "measure.h"
#include "session/script/script_file.h"

int main() {
    using namespace vlm;
    // Only the words that the loop below uses.
    const ScriptVocabulary words{
        .idents = {{"VAR", {.code = 6030}}, {"WHILE", {.code = 5090}}, {"DO", {}}, {"ENDWHILE", {.code = 5100}}}};
    ScriptFile run(words);
    run.Load("COUNT.VBB", "VAR RESULT : INTEGER; WHILE $RESULT < 1000000 DO $RESULT := $RESULT + 1; ENDWHILE;");

    bool counted = false;
    // The comparison makes sure that the loop really ran to its end, so a script that stops early
    // cannot pass as a fast one.
    const double ours = bench::Seconds([&] { counted = Script_Interpret(run, {}) == ScriptValue(1000000); });
    const double peer = bench::Seconds(
        [&] { counted &= std::system("bash -c 'n=0; while ((n < 1000000)); do n=$((n + 1)); done'") == 0; });
    // The target is half of bash's time, which includes starting the shell.
    bench::Report("script: count to a million", ours, "bash", peer, 0.5);
    return counted ? EXIT_SUCCESS : EXIT_FAILURE;
}
