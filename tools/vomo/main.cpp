// vomo: the app in the terminal, against the sample back end. See README.md and `vomo --help`.
#include <iostream>
#include <string>
#include <vector>

#include "tools/vomo/Driver.h"
#include "tools/vomo/DriverOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = vomo::tools::DriverOptions::parse(args);
    if (!parsed.options) {
        std::cerr << "vomo: " << parsed.error << "\n" << vomo::tools::DriverOptions::usage();
        return 2;
    }
    // A relaunch starts this very file again, wherever it was started from.
    vomo::tools::Driver driver(*parsed.options, "/proc/self/exe", std::cout, std::cerr);
    return driver.run();
}
