/*
 * Passes the arguments, without the program name, to SynthTool::Main and returns its result.
 */
#include "tools/synth/SynthTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return synth::SynthTool::Main(args, std::cout, std::cerr);
}
