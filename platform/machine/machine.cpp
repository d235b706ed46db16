// The shared DOS machine: creation by the root, joining by children, the vector
// table and the stack-like allocator of the 1 MiB.
#include "platform/machine/machine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::machine {
namespace {

constexpr const char* kEnvName = "KORVELDIN_MACHINE";

// This process's own view of the machine, while ControlPage is shared by all of them. A null base
// means not attached.
struct State {
    std::uint8_t* base = nullptr;
    std::size_t size = 0;
    int fd = -1;
    bool root = false;
    std::uint8_t level = 0;
};
State& st() {
    static State s;
    return s;
}

// Rounded up to whole pages: with 4096-byte pages, a total of 4097 gives 8192. try_join compares
// this size exactly, so it must come out the same in each process of one machine.
std::size_t mapping_size() {
    std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t total = kMemSize + sizeof(ControlPage);
    return (total + page - 1) / page * page;
}

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "? Error: cannot set up the DOS machine (%s: %s)\n", what,
                 std::strerror(errno));
    std::_Exit(1);
}

bool try_join(int fd) {
    struct stat sb {};
    // The size is checked before mapping, so the control page at kMemSize is known to lie inside
    // the file when its magic is read.
    if (fstat(fd, &sb) != 0 || static_cast<std::size_t>(sb.st_size) != mapping_size()) return false;
    void* p = mmap(nullptr, mapping_size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return false;
    auto* cp = reinterpret_cast<ControlPage*>(static_cast<std::uint8_t*>(p) + kMemSize);
    if (cp->magic != kControlMagic || cp->version != kControlVersion) {
        munmap(p, mapping_size());
        return false;
    }
    State& s = st();
    s.base = static_cast<std::uint8_t*>(p);
    s.size = mapping_size();
    s.fd = fd;
    s.root = false;
    // The parent's exec_enter stored its own level plus one here, so it has to run before the
    // child attaches. The level is then fixed for this process until it detaches.
    s.level = cp->exec_level;
    return true;
}

void init_bios_data(std::uint8_t* m) {
    std::uint8_t* bda = m + kBiosData;
    bda[0x49] = 3;  // video mode
    bda[0x4A] = 80; // columns
    bda[0x60] = 7;  // cursor end line
    bda[0x61] = 6;  // cursor start line
    // Keyboard buffer: head and tail offsets, start and end of the ring.
    bda[0x1A] = 0x1E;
    // Head equal to tail means an empty ring. Only low bytes are stored; the high bytes are
    // already zero in a new memfd.
    bda[0x1C] = 0x1E;
    bda[0x80] = 0x1E;
    bda[0x82] = 0x3E;
    std::uint8_t* video = m + (static_cast<std::uint32_t>(kVideoSeg) << 4);
    for (int i = 0; i < kScreenCells; ++i) {
        video[2 * i] = ' ';
        video[2 * i + 1] = 0x07;
    }
}

void create() {
    // Without the close-on-exec flag the descriptor survives exec, and a child finds it by the
    // number in the environment.
    int fd = memfd_create("korveldin-machine", 0);
    if (fd < 0) die("memfd_create");
    if (ftruncate(fd, static_cast<off_t>(mapping_size())) != 0) die("ftruncate");
    void* p = mmap(nullptr, mapping_size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) die("mmap");
    State& s = st();
    s.base = static_cast<std::uint8_t*>(p);
    s.size = mapping_size();
    s.fd = fd;
    s.root = true;
    s.level = 0;
    auto* cp = reinterpret_cast<ControlPage*>(s.base + kMemSize);
    cp->magic = kControlMagic;
    cp->version = kControlVersion;
    cp->root_pid = static_cast<std::int32_t>(getpid());
    cp->drawn_cursor = 0xFFFF;
    init_bios_data(s.base);
    // set_vector goes through linear and so attach, which returns at once because s.base is
    // already set. Before that assignment it would enter create again.
    for (int v = 0x22; v <= 0x24; ++v)
        set_vector(static_cast<std::uint8_t>(v),
                   FarPtr::make(kNativeSeg, v == 0x24 ? kNativeCritErr : kNativeIret));
    std::string val = std::to_string(fd);
    setenv(kEnvName, val.c_str(), 1);
}

// First paragraph after the block, in 32 bits so that the sum of two 16-bit values cannot wrap.
std::uint32_t block_end(const MemBlock& b) {
    return static_cast<std::uint32_t>(b.seg) + b.paras;
}

} // namespace

// Does nothing when already attached. Otherwise it joins the machine named in the environment, and
// if the value is absent, not a plain number or not joinable, it creates one and becomes its root.
void attach() {
    if (st().base) return;
    if (const char* v = std::getenv(kEnvName); v && *v) {
        char* end = nullptr;
        long fd = std::strtol(v, &end, 10);
        if (end && *end == 0 && fd >= 0 && try_join(static_cast<int>(fd))) return;
    }
    create();
}

void detach() {
    State& s = st();
    if (!s.base) return;
    munmap(s.base, s.size);
    // A joined process leaves the descriptor and the variable alone, so a later attach can join
    // the same machine again.
    if (s.root) {
        close(s.fd);
        unsetenv(kEnvName);
    }
    s = State{};
}

bool attached() {
    return st().base != nullptr;
}
bool is_root() {
    return st().root;
}
int machine_fd() {
    return st().fd;
}

std::uint8_t* linear(std::uint32_t addr) {
    attach();
    // The mask wraps addresses at 1 MiB: 0x100010 reaches byte 0x10.
    return st().base + (addr & (kMemSize - 1));
}
std::uint8_t* at(FarPtr p) {
    return linear(p.linear());
}

ControlPage& control() {
    attach();
    return *reinterpret_cast<ControlPage*>(st().base + kMemSize);
}

FarPtr get_vector(std::uint8_t n) {
    std::uint8_t* v = linear(4u * n);
    std::uint16_t off = static_cast<std::uint16_t>(v[0] | (v[1] << 8));
    std::uint16_t seg = static_cast<std::uint16_t>(v[2] | (v[3] << 8));
    // 0:0 reads back as the null pointer, matching what set_vector stores for one.
    return FarPtr{seg, off, seg == 0 && off == 0};
}

void set_vector(std::uint8_t n, FarPtr p) {
    std::uint8_t* v = linear(4u * n);
    std::uint16_t off = p.null ? 0 : p.off, seg = p.null ? 0 : p.seg;
    v[0] = static_cast<std::uint8_t>(off);
    v[1] = static_cast<std::uint8_t>(off >> 8);
    v[2] = static_cast<std::uint8_t>(seg);
    v[3] = static_cast<std::uint8_t>(seg >> 8);
}

// Returns a zero-filled block at offset 0 of its segment, or null when the heap or the block table
// is full. Sizes round up to paragraphs: 17 bytes take 2, and 0 bytes take 1.
FarPtr alloc(std::size_t bytes) {
    ControlPage& cp = control();
    std::uint8_t level = st().level;
    std::uint32_t need = static_cast<std::uint32_t>((bytes + 15) / 16);
    if (need == 0) need = 1;
    // Above every block of the enclosing levels.
    std::uint32_t start = kHeapFirstSeg;
    for (const MemBlock& b : cp.blocks)
        if (b.used && b.level < level && block_end(b) > start) start = block_end(b);
    // First fit between this level's own blocks.
    for (;;) {
        // The table is not sorted by address, so passes repeat until one moves nothing. With need
        // 5, start 100 and blocks 100-102 and 106-109, start goes to 103, then to 110. It only
        // grows, so the loop ends.
        bool moved = false;
        for (const MemBlock& b : cp.blocks) {
            if (!b.used || b.level < level) continue;
            if (b.seg < start + need && block_end(b) > start) {
                start = block_end(b);
                moved = true;
            }
        }
        if (!moved) break;
    }
    if (start + need > kHeapEndSeg) return FarPtr{};
    for (MemBlock& b : cp.blocks) {
        if (b.used) continue;
        b = MemBlock{static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(need), level, 1};
        std::memset(linear(start << 4), 0, need * 16);
        return FarPtr::make(static_cast<std::uint16_t>(start), 0);
    }
    return FarPtr{};
}

void free(FarPtr p) {
    if (p.null) return;
    // Matches by linear address, and only the start of a block of this level; any other pointer
    // changes nothing.
    for (MemBlock& b : control().blocks)
        if (b.used && b.level == st().level && static_cast<std::uint32_t>(b.seg) << 4 == p.linear())
            b.used = 0;
}

// The whole object must lie in one used block, of whatever level; ending exactly at the block's
// end is accepted, but spanning two adjacent blocks is not.
bool object_ok(FarPtr p, std::size_t size) {
    if (p.null) return false;
    std::uint64_t first = p.linear(), last = first + size;
    for (const MemBlock& b : control().blocks) {
        if (!b.used) continue;
        std::uint64_t bs = static_cast<std::uint64_t>(b.seg) << 4, be = bs + b.paras * 16ull;
        if (first >= bs && last <= be) return true;
    }
    return false;
}

void add_note(std::string_view line) {
    ControlPage& cp = control();
    std::uint32_t at = std::min<std::uint32_t>(cp.notes_len, kNotesSize);
    std::size_t room = kNotesSize - at;
    if (room < 2) return;
    // One byte is kept for the newline. With 6 bytes left, a ten-character line is cut to five.
    std::size_t n = std::min(line.size(), room - 1);
    std::memcpy(cp.notes + at, line.data(), n);
    cp.notes[at + n] = '\n';
    cp.notes_len = static_cast<std::uint32_t>(at + n + 1);
}

std::uint32_t notes_length() {
    return std::min<std::uint32_t>(control().notes_len, kNotesSize);
}

std::string notes_from(std::uint32_t at, bool drop) {
    ControlPage& cp = control();
    std::uint32_t end = std::min<std::uint32_t>(cp.notes_len, kNotesSize);
    if (at >= end) return {};
    std::string s(cp.notes + at, end - at);
    // Cuts the notes back to at, so those before it stay.
    if (drop) cp.notes_len = at;
    return s;
}

void exec_enter() {
    ControlPage& cp = control();
    std::uint8_t level = st().level;
    // 12 bytes from 4 * 22h cover the three vectors 22h to 24h.
    if (level < 16) std::memcpy(cp.saved_vectors[level], linear(4 * 0x22), 12);
    cp.exec_level = static_cast<std::uint8_t>(level + 1);
}

void exec_leave() {
    ControlPage& cp = control();
    std::uint8_t level = st().level;
    // Releases whatever deeper programs still held, so a child that ended without freeing its
    // blocks leaks nothing.
    for (MemBlock& b : cp.blocks)
        if (b.used && b.level > level) b.used = 0;
    if (level < 16) std::memcpy(linear(4 * 0x22), cp.saved_vectors[level], 12);
    cp.exec_level = level;
    cp.poll_run = 0;
}

namespace {
ActivityHook activity_hook = nullptr;
constexpr std::size_t kMaxHandoverHooks = 8;
HandoverHook handover_hooks[kMaxHandoverHooks] = {};
} // namespace

void add_handover_hook(HandoverHook h) {
    for (HandoverHook& slot : handover_hooks) {
        // Slots fill from the front and are never cleared, so a hook registered earlier is met
        // before the first free slot and is not added twice.
        if (slot == h) return;
        if (!slot) {
            slot = h;
            return;
        }
    }
}

void handover(Handover why) {
    for (HandoverHook h : handover_hooks)
        if (h) h(why);
}

void set_activity_hook(ActivityHook h) {
    activity_hook = h;
}

void note_activity() {
    // Tests base first because control() would attach, and might create a machine just to reset a
    // counter.
    if (st().base) control().poll_run = 0;
    if (activity_hook) activity_hook();
}

} // namespace plat::machine
