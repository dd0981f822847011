#pragma once
// DataTool — the command line of `petpen-data`, the designers' data tool:
//   petpen-data plist FILE          the parsed table as JSON
//   petpen-data sheet DIR           the parsed localization sheets of a folder as JSON
//   petpen-data check [ASSETS_DIR]  validates the shipped data, one line per problem (and the
//                                   length of every audio clip)
#include <ostream>
#include <string>
#include <vector>

namespace datatool {

class DataTool {
public:
    // Exit status: 0 fine, 1 failed load or data problems, 2 bad command line.
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static int Plist(const std::string& file, std::ostream& out, std::ostream& err);
    static int Sheet(const std::string& folder, std::ostream& out, std::ostream& err);
    static int Check(const std::string& assetsRoot, std::ostream& out, std::ostream& err);
};

} // namespace datatool
