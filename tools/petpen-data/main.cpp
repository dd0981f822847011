/*
 * Passes the arguments after the program name to DataTool and returns its status.
 */
#include "tools/petpen-data/DataTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return datatool::DataTool::Main(args, std::cout, std::cerr);
}
