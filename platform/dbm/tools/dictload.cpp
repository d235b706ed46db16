// dictload: builds a dictionary file from its text form.
//   dictload [--replace] TEXT DICTIONARY     (TEXT "-" reads standard input)
// Tools of the database manager stand-in (platform/dbm).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/dbm/dbm_text.h"

int main(int argc, char** argv) {
    bool replace = false;
    int i = 1;
    if (i < argc && std::string(argv[i]) == "--replace") {
        replace = true;
        ++i;
    }
    if (argc - i != 2) {
        std::fprintf(stderr, "usage: dictload [--replace] TEXT DICTIONARY\n");
        return 2;
    }
    std::string source = argv[i], path = argv[i + 1];
    std::ostringstream text;
    if (source == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "dictload: cannot read %s\n", source.c_str());
            return 1;
        }
        text << in.rdbuf();
    }
    std::string error;
    if (!plat::dbm::text::load(text.str(), source == "-" ? "<stdin>" : source, path, replace,
                               error)) {
        std::fprintf(stderr, "dictload: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
