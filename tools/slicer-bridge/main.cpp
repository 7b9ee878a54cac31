// The slicer bridge: accepts the application's slicer command line and
// drives the installed slicer engine to produce the G-code it asks for.
#include "tools/slicer-bridge/BridgeRun.h"
#include "tools/slicer-bridge/EngineProcess.h"

#include <iostream>

int main(int argc, char** argv) {
    catchTerminationRequests();
    std::vector<std::string> args(argv + 1, argv + argc);
    return runBridge(args, bridgeEnvironment(), std::cerr);
}
