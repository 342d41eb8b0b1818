// vlm: the online box.
#include "platform/process.h"
#include "session/box.h"

int main(int argc, char** argv) { return vlm::Box_Main(vlm::platform::Arguments(argc, argv)); }
