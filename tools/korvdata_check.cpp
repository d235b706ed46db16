// korvdata: parsing the per-program uses files and checking them against the compiled
// ERFILE.DM, MSFILE.DM, MSFILE.KV, HELP.DM and HPFILE.DM.
#include "tools/korvdata_check.h"

#include "platform/files/korvdata_layout.h"
#include "tools/korvdata_read.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace korvdata {

namespace lay = layout;
namespace fs = std::filesystem;

namespace {

// Accepts a string only if the whole of it is a decimal number: "12x", "+5", an empty string and a
// value too large for int all give nothing. A leading minus is accepted.
std::optional<int> to_int(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// A file that cannot be opened gives nothing, while an empty file gives an empty Bytes, so the
// caller can tell them apart.
std::optional<Bytes> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Appends to `out`, so several uses files can be gathered in one list. A bad item is reported and
// skipped and the rest of its line is still read, which lets one run show the faults of the whole
// file.
void parse_uses(std::string_view text, const std::string& file, std::vector<Use>& out,
                Diagnostics& diag) {
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        Where at{file, ++number};
        // The comment is cut before the words are split, so a file name in a uses file cannot
        // contain "#".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string kind, item;
        if (!(words >> kind)) continue;
        bool known = kind == "error" || kind == "S" || kind == "F" || kind == "P" || kind == "M" ||
                     kind == "page" || kind == "topic" || kind == "file";
        if (!known) {
            diag.error(at, "unknown kind \"" + kind + "\" (error, S, F, P, M, page, topic, file)");
            continue;
        }
        while (words >> item) {
            if (kind == "file") {
                // A file name is one word, so it cannot contain blanks.
                out.push_back({kind, 0, 0, item, at});
                continue;
            }
            if (kind == "topic") {
                // "134:0" becomes number 134 and second 0. Without a colon `e` stays empty and the
                // item is refused.
                auto colon = item.find(':');
                auto p = to_int(std::string_view(item).substr(0, colon));
                std::optional<int> e;
                if (colon != std::string::npos)
                    e = to_int(std::string_view(item).substr(colon + 1));
                if (!p || !e)
                    diag.error(at, "a topic is PROMPT:ERROR, not \"" + item + "\"");
                else
                    out.push_back({kind, *p, *e, {}, at});
                continue;
            }
            // The search starts at the second character so that a leading minus is read as a sign
            // and not as a range dash. A single number becomes a range with equal ends.
            auto dash = item.find('-', 1);
            auto lo = to_int(std::string_view(item).substr(0, dash));
            auto hi =
                dash == std::string::npos ? lo : to_int(std::string_view(item).substr(dash + 1));
            if (!lo || !hi || *hi < *lo) {
                diag.error(at, "\"" + item + "\" is not a number or a range N-M");
                continue;
            }
            // 18-23 becomes six uses with the same place, so a missing number is reported by
            // itself.
            for (int n = *lo; n <= *hi; ++n)
                out.push_back({kind, n, 0, {}, at});
        }
    }
}

bool check_uses(const std::string& data_dir, const std::vector<Use>& uses, Diagnostics& diag,
                int& checked) {
    // The result depends on the messages added from here on, not on those the caller already had.
    std::size_t before = diag.messages.size();
    checked = 0;
    fs::path dir(data_dir);
    auto load = [&](const char* name) {
        auto b = read_file(dir / name);
        if (!b) diag.error(data_dir + ": " + name + " cannot be read");
        return b.value_or(Bytes{});
    };
    // All five files are loaded whatever the list asks for, and each unreadable one is reported
    // before the return below.
    Bytes erfile = load("ERFILE.DM"), msfile = load("MSFILE.DM"), kvfile = load("MSFILE.KV"),
          helpdm = load("HELP.DM"), hpfile = load("HPFILE.DM");
    if (diag.messages.size() != before) return false;

    auto errors = erfile_numbers(erfile);
    auto dm = msfile_index(msfile);
    auto kv = msfile_index(kvfile);
    auto pages = hpfile_index(hpfile);
    int hp_index = hpfile_index_records(hpfile);
    std::set<std::pair<int, int>> topics;
    for (const auto& t : helpdm_topics(helpdm))
        topics.insert({t.topic.prompt, t.topic.error});

    // Entries count from 1 and the index from 0. The range test must come first, since ix[e - 1]
    // has no check of its own.
    auto entry = [&](const std::vector<Slot>& ix, int e) {
        return e >= 1 && e <= lay::msfile::entries &&
               defined(ix[e - 1], lay::msfile::index_records);
    };
    for (const Use& u : uses) {
        ++checked;
        std::string n = std::to_string(u.number);
        if (u.kind == "error") {
            if (!errors.count(u.number))
                diag.error(u.where, "ERFILE message " + n + " is not in ERFILE.DM");
        } else if (u.kind == "S" || u.kind == "F") {
            // S and F share their entries, so a listed F also passes if the entry was written as
            // an S. The upper limit keeps a number such as 301 from being looked up among the
            // prompts, which lie behind the scripts in the same index.
            if (u.number > lay::msfile::script_entries || !entry(dm, u.number))
                diag.error(u.where, "script " + u.kind + " " + n + " is not in MSFILE.DM");
        } else if (u.kind == "P") {
            // Looks up the primary prompt. The limit keeps the number from running on into the
            // alternative prompts.
            if (u.number > lay::msfile::script_entries ||
                !entry(dm, u.number + lay::msfile::primary_prompt_base))
                diag.error(u.where, "prompt P " + n + " is not in MSFILE.DM");
        } else if (u.kind == "M") {
            if (!entry(kv, u.number)) diag.error(u.where, "message " + n + " is not in MSFILE.KV");
        } else if (u.kind == "page") {
            auto it = pages.find(u.number);
            // The page must have a slot, and that slot must count as defined given the number of
            // index records at the head of the file.
            if (it == pages.end() || !defined(it->second, hp_index))
                diag.error(u.where, "help page " + n + " is not in HPFILE.DM");
        } else if (u.kind == "topic") {
            // Prompt and error must match as a pair; a topic for the same prompt with another
            // error does not count.
            if (!topics.count({u.number, u.second}))
                diag.error(u.where, "help topic " + n + ":" + std::to_string(u.second) +
                                        " is not in HELP.DM");
        } else if (u.kind == "file") {
            if (!fs::exists(dir / u.name))
                diag.error(u.where, u.name + " is not in the data directory");
        }
    }
    return diag.messages.size() == before;
}

} // namespace korvdata
