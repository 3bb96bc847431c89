// dictbuild <word list> <DICT folder>: writes the game's dictionary files from
// the committed word list. Run by the build; exits non-zero on a faulty list.
#include "data/dict/DictBuild.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: dictbuild <words.txt> <DICT folder>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        dict::WriteDictionary(dict::ParseWordList(text.str()), argv[2]);
    } catch (const dict::ListError& e) {
        std::cerr << argv[1] << ":" << e.line() << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "dictbuild: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
