// A small child program for the buffered-file tests: its command tail names a
// file; it copies the file's bytes to COPY.DM and appends one record "C" of
// the length the file's first byte gives.
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    std::string name = argc > 1 ? argv[1] : "";
    while (!name.empty() && name.front() == ' ')
        name.erase(0, 1);
    std::string bytes;
    {
        std::ifstream in(name, std::ios::binary);
        if (!in) return 2;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(std::string("COPY.DM"), std::ios::binary) << bytes;
    if (bytes.empty()) return 3;
    std::ofstream(name, std::ios::binary | std::ios::app)
        << std::string(static_cast<unsigned char>(bytes[0]), 'C');
    return 0;
}
