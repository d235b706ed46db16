// The list window shared by the pick-list programs KAV and KAR: the request
// named on the command tail, the cells saved under the window, the drawn list,
// its keys, and the values and ending key written back into the caller's block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/BYTESET.h"
#include "platform/machine/machine.h"

namespace lister {

struct Column {
    std::string path;
    int line = 1, column = 1, width = 0;
    bool flag = false;
};

struct OwnerKey {
    std::string name, value;
    std::uint8_t flag = 0;
};

// The request as the caller left it in its block.
struct Request {
    plat::machine::FarPtr block, window;
    int bottom = 0, left = 0, top = 0, right = 0;
    // The callers pass their highlight, normal-text and input-field colours.
    // The window and its entries are drawn in attribute 2 and the bar over the
    // current entry in attribute 3, a block of its own background; 1 is not used.
    std::uint8_t attr1 = 0, attr2 = 0, attr3 = 0;
    std::uint8_t mode = 0;
    std::string source;
    std::vector<Column> columns; // at most 6
    std::vector<OwnerKey> keys;  // at most 4
    BYTESET endkeys;
    std::uint8_t key = 27; // 27: a fresh run; else the one key to act on

    // Characters inside the frame on one line.
    int inner_width() const;
};

// One list entry: its lines as drawn inside the frame, and its values.
struct Entry {
    std::vector<std::string> lines;
    std::vector<std::string> values; // up to 4
};

// Reads the request at the address on the command tail. False (and nothing
// touched) when the tail names no block of 786 bytes inside the shared memory,
// or the block's window pointer names no record of 4008 bytes there.
bool read_request(std::string_view tail, Request& r);

// Shows the list and ends it as the key byte asks: 27 runs it until an ending
// key; any other key is acted on once (F2 draws it from the first entry), the
// position kept in the block's spare bytes. Enter, or another ending key, on
// an entry writes its values and the key; Esc, or any ending key on an empty
// list, writes 27.
void run_list(const Request& r, const std::vector<Entry>& entries);

} // namespace lister
