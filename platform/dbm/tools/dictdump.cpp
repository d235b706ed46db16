// dictdump: writes a dictionary's canonical text form, or walks it for damage.
//   dictdump DICTIONARY [OUT]     the text form (to standard output without OUT)
//   dictdump --check DICTIONARY   the integrity walk; exit 1 when it finds damage
// Tools of the database manager stand-in (platform/dbm).
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/dbm/dbm_check.h"
#include "platform/dbm/dbm_store.h"
#include "platform/dbm/dbm_text.h"
#include "platform/files/whole_file.h"

int main(int argc, char** argv) {
    using namespace plat::dbm;
    // Past a file-size limit a write fails (and is reported) instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    bool check = argc >= 2 && std::string(argv[1]) == "--check";
    int first = check ? 2 : 1;
    if (argc - first < 1 || argc - first > (check ? 1 : 2)) {
        std::fprintf(stderr, "usage: dictdump DICTIONARY [OUT] | dictdump --check DICTIONARY\n");
        return 2;
    }
    std::string error;
    auto store = Store::open(argv[first], Store::Mode::ReadOnly, error);
    if (!store) {
        std::fprintf(stderr, "dictdump: %s\n", error.c_str());
        return 1;
    }
    if (check) {
        CheckReport rep = check_dictionary(*store);
        for (const std::string& p : rep.problems)
            std::printf("damage: %s\n", p.c_str());
        std::printf("%s: %u records, %u memberships, %zu records in no set%s\n", argv[first],
                    rep.records, rep.memberships, rep.unconnected.size(),
                    rep.ok() ? ", sound" : "");
        if (!rep.unconnected.empty()) {
            std::printf("in no set:");
            for (DBKEY k : rep.unconnected)
                std::printf(" %u", k);
            std::printf("\n");
        }
        return rep.ok() ? 0 : 1;
    }
    std::string out;
    if (!text::dump(*store, out, error)) {
        std::fprintf(stderr, "dictdump: %s\n", error.c_str());
        return 1;
    }
    std::string why;
    if (argc - first == 2) {
        if (!korv::files::write_whole(argv[first + 1], out, why)) {
            std::fprintf(stderr, "dictdump: cannot write %s: %s\n", argv[first + 1], why.c_str());
            return 1;
        }
    } else if (!korv::files::write_stdout(out, why)) {
        std::fprintf(stderr, "dictdump: cannot write the dump to standard output: %s\n",
                     why.c_str());
        return 1;
    }
    return 0;
}
