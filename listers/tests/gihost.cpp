// gihost: a second-generation-style caller of the pick-list requests for the
// tests. Word 1 is the home directory of the list programs; REQUEST.TXT in the
// work folder holds one step a line:
//   fill                         paint the screen with a known pattern
//   wait                         wait for one key (a place for a snap)
//   new | dispose | close        GI_NEWREQUEST, GI_DISPOSEREQUEST, GI_CLOSEWINDOW
//   window B L T R               GI_SETWINDOW
//   start MODE SOURCE            GI_STARTREQUEST
//   key NAME VALUE FLAG          GI_ADDKEY
//   column PATH|LINE|COL|WIDTH|FLAG   GI_ADDCOLUMN (the path may hold blanks)
//   values V1 V2                 the caller's values before a run
//   run                          GI_RUN; appends "KEY|V1|V2" to RESULT.TXT
//   runkey KEY                   GI_RUNWITHKEY; appends "KEY" (what came back)
//   poke AT BYTE                 sets one byte of the block (to spoil it)
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "basex/DSX000.h"
#include "basex/GI000.h"
#include "basex/KBX000.h"
#include "basex/PICKREQUEST.h"
#include "platform/rtl/params.h"
#include "platform/runtime/startup.h"

namespace {

void result(const std::string& line) {
    std::ofstream("RESULT.TXT", std::ios::app) << line << "\n";
}

void fill() {
    for (int row = 0; row < 25; ++row) {
        std::string text;
        for (int col = 0; col < 80; ++col)
            text.push_back(static_cast<char>('A' + (row * 7 + col) % 26));
        DSX_WRITE(static_cast<std::int16_t>(row), 0, static_cast<std::uint8_t>(0x10 + row % 7),
                  text);
    }
}

void wait_key() {
    while (!KBX_KEYWAITING()) {
    }
    std::uint8_t ch = 0, scan = 0;
    KBX_READKEY(ch, scan);
}

void body() {
    const std::vector<std::string> w = plat::rtl::param_words("HOME");
    // The colours the programs pass: slots 5, 10 and 3 of the shipped PARAMS.DAT.
    GI_SETHOME(w.empty() ? std::string() : w[0], 0x1F, 0x17, 0x70);
    PICKREQUESTPTR req;
    PICKVALUES values;
    std::ifstream in("REQUEST.TXT");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string op;
        s >> op;
        if (op == "fill") {
            fill();
        } else if (op == "wait") {
            wait_key();
        } else if (op == "new") {
            req = GI_NEWREQUEST();
        } else if (op == "dispose") {
            GI_DISPOSEREQUEST(req);
        } else if (op == "close") {
            GI_CLOSEWINDOW(req);
        } else if (op == "window") {
            int b, l, t, r;
            s >> b >> l >> t >> r;
            GI_SETWINDOW(req, static_cast<std::int16_t>(b), static_cast<std::int16_t>(l),
                         static_cast<std::int16_t>(t), static_cast<std::int16_t>(r));
        } else if (op == "start") {
            int mode;
            std::string source;
            s >> mode >> source;
            GI_STARTREQUEST(req, static_cast<std::uint8_t>(mode), source);
        } else if (op == "key") {
            std::string name, value;
            int flag;
            s >> name >> value >> flag;
            GI_ADDKEY(req, name, value, static_cast<std::uint8_t>(flag));
        } else if (op == "column") {
            std::string rest;
            std::getline(s >> std::ws, rest);
            std::string f[5];
            std::istringstream r(rest);
            for (std::string& x : f)
                std::getline(r, x, '|');
            GI_ADDCOLUMN(req, f[0], static_cast<std::int16_t>(std::stoi(f[1])),
                         static_cast<std::int16_t>(std::stoi(f[2])),
                         static_cast<std::int16_t>(std::stoi(f[3])),
                         static_cast<std::uint8_t>(std::stoi(f[4])));
        } else if (op == "values") {
            std::string v1, v2;
            s >> v1 >> v2;
            pick::put_text(values.bytes, 0, pick::TEXT_CAP, v1);
            pick::put_text(values.bytes, pick::VALUE_SIZE, pick::TEXT_CAP, v2);
        } else if (op == "run") {
            const KEYCODE k = GI_RUN(req, values);
            result(std::to_string(k) + "|" + values.value(1) + "|" + values.value(2));
        } else if (op == "poke") {
            int at, v;
            s >> at >> v;
            if (!req.null && at >= 0 && at < static_cast<int>(pick::REQ_SIZE))
                pick::request_bytes(req)[static_cast<std::size_t>(at)] =
                    static_cast<std::uint8_t>(v);
        } else if (op == "runkey") {
            int k;
            s >> k;
            GI_RUNWITHKEY(req, static_cast<KEYCODE>(k));
            result(req.null ? "null" : std::to_string(pick::request_bytes(req)[pick::REQ_KEY]));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return plat::runtime::run(argc, argv, body);
}
