// Test driver: spawns the program with a scrubbed environment in its own work
// folder and collects its output, dumps and files.
#include "tests/driver/driver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/bios/headless.h"
#include "platform/machine/machine.h"

// Runs programs as separate processes and turns what they leave behind into values a test can
// compare. run prepares the work folder and the settings, loads a fixture dictionary if there is
// one, and then starts the program through spawn_wait, which reports a time-out on top of
// spawn_limited, where the process and its pipes are handled. The dictionary tools go the same
// way. Screens and files are read from the folder only when a Result is asked for them, so the
// folder has to outlive the run.
extern char** environ;

namespace korv::test {
namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as not set.
std::string env_or(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// The sanitizers' settings of the test pass through the scrubbed environment.
const char* const kSanitizerSettings[] = {"ASAN_OPTIONS", "UBSAN_OPTIONS"};

// A sanitizer's report on the program's standard error (its children's too).
bool sanitizer_report(const std::string& err) {
    // UndefinedBehaviorSanitizer by default lets the program go on after a report, so the exit
    // code alone can look good.
    return err.find("ERROR: AddressSanitizer") != std::string::npos ||
           err.find(": runtime error: ") != std::string::npos;
}

// The video page of the DOS machine that process pid created, as a screen dump; ""
// when it has none.
std::string machine_screen(pid_t pid) {
    // The memory file has no path, but its link under /proc names it, with a suffix after the
    // name, hence the test for a prefix. The process must not have been killed or reaped yet,
    // since its descriptors go with it.
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fds, ec)) {
        if (fs::read_symlink(e.path(), ec).string().rfind("/memfd:korveldin-machine", 0) != 0)
            continue;
        int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        std::uint8_t video[2 * 25 * 80];
        // A segment counts units of 16 bytes, so the shift gives the byte offset in the memory:
        // 1000h becomes 10000h.
        const off_t at = static_cast<off_t>(plat::machine::kVideoSeg) << 4;
        const bool read_all = ::pread(fd, video, sizeof video, at) == sizeof video;
        ::close(fd);
        if (read_all) return plat::bios::screen_dump(video);
    }
    return "";
}

struct Spawned {
    int exit_code = -1;
    bool timed_out = false;
    std::string screen; // the screen when the time limit stopped it
};

// Runs argv with env in a process group of its own, feeding nothing on stdin. A
// program still running after limit seconds is stopped with its group, and the screen
// of its DOS machine at that moment is kept. A sanitizer's report fails the test
// whatever the exit code.
Spawned spawn_limited(const std::vector<std::string>& argv, std::vector<std::string> env,
                      const fs::path& cwd, std::string& out, std::string& err, int limit) {
    Spawned result;
    for (const char* name : kSanitizerSettings)
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    int po[2], pe[2];
    if (pipe2(po, O_CLOEXEC) != 0 || pipe2(pe, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, po[1], 1);
    posix_spawn_file_actions_adddup2(&fa, pe[1], 2);
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the program the leader of a new group numbered like its pid, which is what
    // lets kill(-pid) reach its children too.
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<char*> a, e;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env)
        e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    pid_t pid;
    // posix_spawn returns the error number instead of setting errno, and looks up a relative path
    // only after the change to cwd.
    int rc = posix_spawn(&pid, a[0], &fa, &attr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    // The driver must give up its own write ends, or the reads below would never see the end of
    // the output.
    close(po[1]);
    close(pe[1]);
    if (rc != 0) {
        close(po[0]);
        close(pe[0]);
        err = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
    pollfd fds[2] = {{po[0], POLLIN, 0}, {pe[0], POLLIN, 0}};
    int open_fds = 2;
    char buf[4096];
    // Runs until both pipes are at their end, which needs every process holding a write end to be
    // gone. A child left behind by a program that has already ended therefore keeps the run open
    // until the limit.
    while (open_fds > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!result.timed_out && left.count() <= 0) {
            result.timed_out = true;
            // Taken before the kill, while the descriptors under /proc still exist. The pid cannot
            // have passed to another process, as it is reaped only after the loop.
            result.screen = machine_screen(pid);
            ::kill(-pid, SIGKILL);
        }
        // Once the group is killed its pipes close, so the wait needs no limit and what is left in
        // them is still collected.
        const int wait_ms = result.timed_out ? -1 : static_cast<int>(left.count());
        const int ready = ::poll(fds, 2, wait_ms);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // A closed writer may show as POLLHUP alone, and it takes the read returning 0 to
            // notice the end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                // poll passes over negative descriptors, so the other pipe keeps its place in the
                // array.
                fds[i].fd = -1;
                --open_fds;
            } else {
                (i == 0 ? out : err).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (sanitizer_report(err)) ADD_FAILURE() << argv[0] << ":\n" << err;
    // A death by signal is mapped as a shell does it: SIGKILL is 9, so a stopped program gives
    // 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// spawn_limited with the time limit of every program; a program stopped by it fails
// the test, with the screen it showed then.
int spawn_wait(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const fs::path& cwd, std::string& out, std::string& err, int limit = kTimeLimit,
               std::string* screen = nullptr) {
    Spawned s = spawn_limited(argv, env, cwd, out, err, limit);
    if (s.timed_out) {
        ADD_FAILURE() << argv[0] << " ran past its time limit of " << limit
                      << " s and was stopped; its screen then:\n"
                      << (s.screen.empty() ? "(no DOS machine)\n" : s.screen);
        // Never empty after a time-out, which is how run tells a stopped program from one that
        // ended.
        if (screen) *screen = s.screen.empty() ? "(no DOS machine)\n" : s.screen;
    }
    return s.exit_code;
}

// The tools get the dictionary's folder as their home, never the user's.
std::string home_setting(const fs::path& db) {
    return "HOME=" + db.parent_path().string();
}

} // namespace

fs::path bin_dir() {
    return env_or("KORVELDIN_BIN_DIR", KORVELDIN_BIN_DIR_DEFAULT);
}
fs::path data_dir() {
    return env_or("KORVELDIN_BUILD_DATA", KORVELDIN_DATA_DIR_DEFAULT);
}
fs::path source_dir() {
    return KORVELDIN_SOURCE_DIR_DEFAULT;
}

// A file that cannot be opened reads as empty text, just like an empty file; Result::has_file
// tells a missing one apart.
std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void write_file(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
}

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "korv-run-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    path_ = p ? fs::path(p) : fs::temp_directory_path();
}

TempDir::~TempDir() {
    if (keep_ || std::getenv("KORVELDIN_TEST_KEEP")) return;
    std::error_code ec;
    // Deleting an entry needs write permission on its folder. The walk visits a folder before
    // going into it, so the rights are added in time.
    for (auto& e : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

DataCopy::DataCopy(std::initializer_list<const char*> without,
                   const std::map<std::string, std::string>& with) {
    // Only plain files at the top level are copied. The texts of with come last, so they replace a
    // copied file and also win over a name in without.
    for (const auto& e : fs::directory_iterator(data_dir())) {
        bool skip = false;
        for (const char* w : without)
            skip = skip || e.path().filename() == w;
        if (!skip && e.is_regular_file())
            fs::copy_file(e.path(), tmp_.path() / e.path().filename());
    }
    for (const auto& [name, text] : with)
        write_file(tmp_.path() / name, text);
}

std::string screen_row(const std::string& screen, int n) {
    std::istringstream in(screen);
    std::string line;
    for (int i = 0; i <= n; ++i)
        if (!std::getline(in, line)) return {};
    return line;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string trimmed_row(const std::string& screen, int n) {
    return trimmed(screen_row(screen, n));
}

std::vector<std::string> dump_blocks(const std::string& dump) {
    std::vector<std::string> out;
    std::istringstream in(dump);
    std::string line, block;
    while (std::getline(in, line)) {
        if (line.empty()) {
            if (!block.empty()) out.push_back(block);
            block.clear();
        } else {
            block += line + "\n";
        }
    }
    if (!block.empty()) out.push_back(block);
    // set_difference in dump_changes needs sorted input; the sort also makes the order of records
    // in a dump irrelevant.
    std::sort(out.begin(), out.end());
    return out;
}

DumpChange dump_changes(const std::string& before, const std::string& after) {
    std::vector<std::string> a = dump_blocks(before), b = dump_blocks(after), gone, come;
    // A changed record shows up twice, its old block as removed and its new one as added.
    // Duplicates are counted: a block found twice before and once after is removed once.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(come));
    DumpChange c;
    for (const auto& s : gone)
        c.removed += s + "\n";
    for (const auto& s : come)
        c.added += s + "\n";
    return c;
}

bool load_dictionary(const std::string& text, const fs::path& db, std::string& error) {
    fs::path src = db;
    src += ".txt";
    write_file(src, text);
    std::string out;
    std::vector<std::string> env{"LANG=C.UTF-8", "PATH=/usr/bin:/bin", home_setting(db)};
    int rc = spawn_wait({(bin_dir() / "dictload").string(), src.string(), db.string()}, env,
                        db.parent_path(), out, error);
    error = out + error;
    return rc == 0;
}

std::string dump_dictionary(const fs::path& db) {
    std::string out, err;
    std::vector<std::string> env{"LANG=C.UTF-8", "PATH=/usr/bin:/bin", home_setting(db)};
    int rc = spawn_wait({(bin_dir() / "dictdump").string(), db.string()}, env, db.parent_path(),
                        out, err);
    return rc == 0 ? out : "";
}

Result run(const RunSpec& job) {
    Result r;
    r.folder = std::make_shared<TempDir>();
    if (job.keep_folder) r.folder->keep();
    r.dir = r.folder->path();
    fs::create_directories(r.dir / "screens");

    for (const auto& [name, text] : job.files)
        write_file(r.dir / name, text);
    // Written after the files, so job.keys replaces a keys.txt given there.
    write_file(r.dir / "keys.txt", job.keys);

    std::map<std::string, std::string> env{
        {"LANG", "C.UTF-8"},
        {"PATH", "/usr/bin:/bin"},
        {"HOME", r.dir.string()},
        {"XDG_DATA_HOME", (r.dir / "xdg").string()},
        {"KORVELDIN_KEYS", (r.dir / "keys.txt").string()},
        {"KORVELDIN_SCREEN", (r.dir / "screens").string()},
        {"KORVELDIN_PRINTER", "file:" + (r.dir / "PRN.TXT").string()},
        {"KORVELDIN_DATEFMT", "0"},
        {"KORVELDIN_TODAY", "2026-01-15"},
    };
    std::string dict = job.dictionary;
    if (dict.empty() && !job.dictionary_file.empty())
        dict = read_file(source_dir() / job.dictionary_file);
    if (!dict.empty()) {
        std::string error;
        if (!load_dictionary(dict, r.dir / "dictionary.db", error)) {
            r.err = "fixture dictionary did not load: " + error;
            return r;
        }
    }
    // Set even when no dictionary was loaded, so the path may name a file that does not exist.
    env["KORVELDIN_DICTIONARY"] = (r.dir / "dictionary.db").string();
    // These come last and can change each setting above; an empty value takes the setting away, so
    // no variable can be passed as empty.
    for (const auto& [k, v] : job.env) {
        if (v.empty())
            env.erase(k);
        else
            env[k] = v;
    }
    std::vector<std::string> envv;
    for (const auto& [k, v] : env)
        envv.push_back(k + "=" + v);

    std::string exe = job.program.find('/') == std::string::npos
                          ? (bin_dir() / job.program).string()
                          : job.program;
    std::vector<std::string> argv{exe};
    if (!job.args.empty())
        argv.insert(argv.end(), job.args.begin(), job.args.end());
    else if (!job.params.empty())
        argv.push_back(job.params);
    std::string stopped;
    r.exit_code = spawn_wait(argv, envv, r.dir, r.out, r.err, job.time_limit, &stopped);
    if (!stopped.empty()) {
        r.timed_out = true;
        write_file(r.dir / "screens" / "timeout.txt", stopped);
    }
    return r;
}

std::string Result::dump(const std::string& name) const {
    return read_file(dir / "screens" / (name + ".txt"));
}

std::string Result::screen(const std::string& name) const {
    std::string d = dump(name);
    // The rows end at the first empty line. Keeping one more character leaves the last row its
    // line end: in "a\nb\n\nc" the cut is at 3 and "a\nb\n" remains.
    std::size_t cut = d.find("\n\n");
    return cut == std::string::npos ? d : d.substr(0, cut + 1);
}

std::string Result::file(const std::string& name) const {
    return read_file(dir / name);
}
bool Result::has_file(const std::string& name) const {
    return fs::exists(dir / name);
}

std::vector<int> Result::beeps() const {
    std::vector<int> v;
    std::istringstream in(read_file(dir / "screens" / "beeps.txt"));
    int n;
    // Reading stops at the first thing that is not a number; without the file the list is empty.
    while (in >> n)
        v.push_back(n);
    return v;
}

std::string fixture_dump(const std::string& text) {
    TempDir fresh;
    std::string error;
    if (!load_dictionary(text, fresh.path() / "d.db", error)) {
        ADD_FAILURE() << error;
        return "";
    }
    return dump_dictionary(fresh.path() / "d.db");
}

std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    std::string l;
    // A last line end adds no line, so "a" and "a\n" both give one; same_text has its own message
    // for that case.
    while (std::getline(in, l))
        v.push_back(l);
    return v;
}

::testing::AssertionResult same_text(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    std::vector<std::string> a = text_lines(expected), b = text_lines(actual);
    std::ostringstream msg;
    msg << "texts differ (- expected, + actual):\n";
    std::size_t n = std::max(a.size(), b.size());
    int shown = 0;
    // Lines are compared by position only, so one inserted line can make all those after it differ
    // as well; the limit of 40 keeps the message short.
    for (std::size_t i = 0; i < n && shown < 40; ++i) {
        const std::string* x = i < a.size() ? &a[i] : nullptr;
        const std::string* y = i < b.size() ? &b[i] : nullptr;
        if (x && y && *x == *y) continue;
        msg << "@" << (i + 1) << "\n";
        if (x) msg << "- " << *x << "\n";
        if (y) msg << "+ " << *y << "\n";
        ++shown;
    }
    if (a.size() == b.size() && shown == 0) msg << "(line ends or a last newline differ)\n";
    return ::testing::AssertionFailure() << msg.str();
}

} // namespace korv::test
