// vlm: the online box.
#include "platform/process.h"
#include "session/box.h"
#include "session/box_options.h"

int main(int argc, char** argv) {
    const auto arguments = vlm::platform::Arguments(argc, argv);
    vlm::platform::HideArgumentValues(argc, argv, vlm::kSecretBoxOptions);
    return vlm::Box_Main(arguments);
}
