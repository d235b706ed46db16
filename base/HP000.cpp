// HP000: the F1 dialogue: finds the topic for GL_CURPROMPT and GL_CURERROR in
// HELP.DM and pages through it between the frame pages of HPFILE.DM.
#include "base/HP000.h"

#include "base/DS000.h"
#include "base/DS006.h"
#include "base/GL002.h"
#include "base/HP001.h"
#include "base/KB001.h"
#include "platform/rtl/bytes.h"
#include "platform/rtl/files.h"
#include "platform/files/korvdata_layout.h"

#include <array>
#include <optional>
#include <string>

namespace {

namespace help = korvdata::layout::helpdm;
constexpr std::size_t kRecord = help::record_size;
constexpr std::size_t kPerRecord = help::topics_per_record;

// The help frame's pages of HPFILE.DM.
constexpr std::int16_t kPageClose = 1;      // closing: the screen is restored right after
constexpr std::int16_t kPageOpen = 2;       // opening: the window
constexpr std::int16_t kPageLater = 3;      // a later page: PgUp goes back
constexpr std::int16_t kPageFirst = 4;      // the first page: nothing before it
constexpr std::int16_t kPageGoesOn = 5;     // not the last page: "Space or PgDn: next page"
constexpr std::int16_t kPageLast = 6;       // the last page: "End of the topic"
constexpr std::int16_t kPageEdgeOpen = 7;   // the bottom edge says there is more
constexpr std::int16_t kPageEdgeClosed = 8; // the bottom edge is whole again
constexpr std::int16_t kPageFooter = 9;     // every page: the footer line

std::optional<plat::rtl::TypedFile> helpfile;
bool initialised = false;

bool in_use(const HELPTOPIC& t) {
    return t.first != 0;
}

// All topics of the open HELP.DM, record by record.
std::vector<HELPTOPIC> read_topics() {
    std::vector<HELPTOPIC> topics;
    const std::uint32_t records = helpfile->size();
    std::array<std::uint8_t, kRecord> rec{};
    for (std::uint32_t r = 0; r < records; ++r) {
        helpfile->read(rec);
        if (helpfile->io_result() != 0) break;
        for (std::size_t k = 0; k < kPerRecord; ++k) {
            auto w = [&](std::size_t at) {
                return static_cast<std::int16_t>(plat::rtl::get16(rec, help::topic_size * k + at));
            };
            topics.push_back(HELPTOPIC{w(help::topic_prompt), w(help::topic_error),
                                       w(help::topic_first), w(help::topic_count)});
        }
    }
    return topics;
}

// Keys of page p of a topic of n pages.
KEYSET page_keys(int p, int n) {
    KEYSET keys{KEY_ESC, KEY_END};
    if (p < n - 1) keys += KEYSET{KEY_SPACE, KEY_PGDN};
    if (p > 0) keys.insert(KEY_PGUP);
    return keys;
}

} // namespace

void HP_INIT() {
    if (initialised) return;
    initialised = true;
    helpfile.emplace(kRecord, plat::rtl::OnIoError::SetResult);
}

HELPTOPIC HP_FINDTOPIC(const std::vector<HELPTOPIC>& topics, std::int16_t prompt,
                       std::int16_t error) {
    if (topics.empty()) return {};
    HELPTOPIC topic = topics[0];
    const std::size_t n = topics.size();

    // Error search: from the first topic on.
    std::size_t start = 0;
    if (error != 0) {
        std::size_t i = 0;
        for (; i < n; ++i) {
            const HELPTOPIC& t = topics[i];
            if (!in_use(t)) continue;
            if (t.error == error) {
                topic = t;
                break;
            }
            if (t.error > error) break;
        }
        // Rounds down to the start of a record: a stop at index 23 gives 20. Without a stop i
        // equals n, and with full records the prompt search then has nothing to look at.
        start = i / kPerRecord * kPerRecord;
    }

    // Prompt search: from the first topic of the record where the error search stopped.
    for (std::size_t r = start; r < n; r += kPerRecord) {
        const std::size_t end = std::min(r + kPerRecord, n);
        const HELPTOPIC& head = topics[r];
        const HELPTOPIC& tenth = topics[end - 1];
        if (head.prompt > prompt) continue;
        // A full record whose last topic is still below the prompt is skipped whole, which relies
        // on prompts ascending within a record.
        if (end - r == kPerRecord && in_use(tenth) && tenth.prompt < prompt) continue;
        for (std::size_t i = r; i < end; ++i) {
            const HELPTOPIC& t = topics[i];
            if (!in_use(t) || t.prompt != prompt) continue;
            if (t.error == error) return t;
            // Topics of one prompt are expected in ascending order of error, so a larger one rules
            // out an exact match and the fallback is returned.
            if (t.error > error) return topic;
        }
    }
    return topic;
}

void HP_HELP() {
    HP_INIT();
    if (!HP_PAGESOPEN()) {
        DS_BEEP();
        return;
    }
    helpfile->assign(std::string(GL_SYSDIR.view()) + "\\HELP.DM");
    helpfile->reset(plat::dos::Access::Read);
    if (helpfile->io_result() != 0) {
        DS_BEEP();
        return;
    }

    DS_SAVESCREEN();
    HP_SHOWPAGE(kPageOpen);
    const std::vector<HELPTOPIC> topics = read_topics();
    const HELPTOPIC topic = HP_FINDTOPIC(topics, GL_CURPROMPT, GL_CURERROR);
    const int pages = topic.count > 0 ? topic.count : 1;

    for (int p = 0;;) {
        HP_SHOWPAGE(static_cast<std::int16_t>(topic.first + p));
        HP_SHOWPAGE(kPageFooter);
        HP_SHOWPAGE(p == 0 ? kPageFirst : kPageLater);
        if (p == pages - 1) {
            HP_SHOWPAGE(kPageLast);
            HP_SHOWPAGE(kPageEdgeClosed);
        } else {
            HP_SHOWPAGE(kPageGoesOn);
            HP_SHOWPAGE(kPageEdgeOpen);
        }
        const KEYCODE key = KB_GETKEY(page_keys(p, pages));
        if (key == KEY_ESC || key == KEY_END) break;
        if (key == KEY_PGUP)
            --p;
        else
            ++p;
    }

    helpfile->close();
    HP_SHOWPAGE(kPageClose);
    DS_RESTORESCREEN();
}
