// vlm: the online box.
#include "foundation/lang/lang.h"
#include "foundation/lang/own_texts.h"
#include "platform/process.h"
#include "session/box.h"
#include "session/box_options.h"

int main(int argc, char** argv) {
    vlm::Lang_AddBuiltInTexts(vlm::Program_OwnTexts());
    const auto arguments = vlm::platform::Arguments(argc, argv);
    // The arguments are read before the values of the secret options are hidden in argv; Box_Main
    // needs those values as they were given.
    vlm::platform::HideArgumentValues(argc, argv, vlm::kSecretBoxOptions);
    return vlm::Box_Main(arguments);
}
