// Record layouts of the library files in the data directory: ERFILE.DM, MSFILE.DM,
// MSFILE.KV, HELP.DM and HPFILE.DM. Sizes and byte offsets only; every 16-bit number in
// these files is little-endian and signed. Shared by korvdata and the library readers.
#pragma once

#include <cstddef>

namespace korvdata::layout {

// ERFILE.DM: record n (from 1) is message n, 44 characters padded with blanks, then CR LF.
namespace erfile {
constexpr std::size_t record_size = 46;
constexpr std::size_t text_size = 44;
constexpr std::size_t line_end = 44; // CR at 44, LF at 45
} // namespace erfile

// Script records shared by MSFILE.DM, MSFILE.KV and HPFILE.DM: byte 0 is the kind.
namespace script {
constexpr std::size_t kind = 0;
constexpr int kind_ops = 0;
constexpr int kind_text = 1;
constexpr int kind_labels = 2; // 3 reads the same; MSFILE.DM only

// Kind 0: count of operations at byte 2, the operations from byte 4, 12 bytes each.
constexpr std::size_t op_count = 2;
constexpr std::size_t ops = 4;
constexpr std::size_t op_size = 12;

// One screen operation.
constexpr std::size_t op_code = 0;
constexpr std::size_t op_row = 2;
constexpr std::size_t op_column = 4;
constexpr std::size_t op_row2 = 6;
constexpr std::size_t op_column2 = 8;
constexpr std::size_t op_attr = 10;    // attribute index (byte); MSFILE.KV: colour slot word
constexpr std::size_t op_answers = 10; // operation 12: answer count word (MSFILE.KV)

// Kind 1: row, column, attribute index (byte; MSFILE.KV: colour slot word), then a
// length byte and the characters.
constexpr std::size_t text_row = 2;
constexpr std::size_t text_column = 4;
constexpr std::size_t text_attr = 6;
constexpr std::size_t text = 8;

// Kind 2: bar selector ("A" the Alt bar, anything else the normal bar), then a length
// byte and the comma-separated labels.
constexpr std::size_t labels_selector = 2;
constexpr std::size_t labels_text = 4;

constexpr int attr_count = 18; // attribute indexes / colour slots 0 to 17

// Operation codes.
enum Op : int {
    op_clear_window = 0,
    op_clear_line = 1,
    op_clear_eol = 2,
    op_clear_eop = 3,
    op_clear_screen = 4,
    op_beep = 5,
    op_show_cursor = 6,
    op_hide_cursor = 7,
    op_goto = 8,
    op_save_cursor = 9,
    op_restore_cursor = 10,
    op_clear_message = 11, // row 23, columns 0 to 37
    op_answer = 12,
};
} // namespace script

// MSFILE.DM and MSFILE.KV: 52-byte records; records 1 to 82 are the index of 900 entries,
// eleven to a record, entry slot s (from 1) at byte 2 + 4(s - 1): first, last record.
namespace msfile {
constexpr std::size_t record_size = 52;
constexpr int index_records = 82;
constexpr int entries = 900;
constexpr int slots_per_record = 11;
constexpr std::size_t slot_base = 2;
constexpr std::size_t slot_size = 4;
constexpr std::size_t slot_first = 0;
constexpr std::size_t slot_last = 2;
constexpr int first_script_record = index_records + 1;

// MSFILE.DM entries: "S" and "F" scripts n at n, primary prompts at n + 300,
// alternative prompts at n + 600. An alternative whose first record is 1 has none.
constexpr int script_entries = 300;
constexpr int primary_prompt_base = 300;
constexpr int alternative_prompt_base = 600;
constexpr int no_alternative = 1;

constexpr int max_ops = 4;
constexpr std::size_t text_capacity_dm = 41;
constexpr std::size_t text_capacity_kv = 40;
constexpr std::size_t labels_capacity = 47;

// Index record and slot of entry e (from 1).
constexpr int index_record(int e) {
    return (e - 1) / slots_per_record + 1;
}
constexpr std::size_t slot_offset(int e) {
    return slot_base + slot_size * static_cast<std::size_t>((e - 1) % slots_per_record);
}
} // namespace msfile

// HELP.DM: 80-byte records of ten topics, sorted by prompt, then error; a topic whose
// first page is 0 is an empty slot. Topic 1 of the file is the general topic.
namespace helpdm {
constexpr std::size_t record_size = 80;
constexpr int topics_per_record = 10;
constexpr std::size_t topic_size = 8;
constexpr std::size_t topic_prompt = 0;
constexpr std::size_t topic_error = 2;
constexpr std::size_t topic_first = 4;
constexpr std::size_t topic_count = 6;
} // namespace helpdm

// HPFILE.DM: 100-byte records; the first records index the pages, page n in record
// (n - 1) div 22 + 1, slot at byte 2 + 4((n - 1) mod 22): first, last record.
namespace hpfile {
constexpr std::size_t record_size = 100;
constexpr int slots_per_record = 22;
constexpr std::size_t slot_base = 2;
constexpr std::size_t slot_size = 4;
constexpr int max_ops = 8;
constexpr std::size_t text_capacity = 80;
constexpr int frame_pages = 9; // pages 1 to 9 frame every topic

constexpr int index_record(int page) {
    return (page - 1) / slots_per_record + 1;
}
constexpr std::size_t slot_offset(int page) {
    return slot_base + slot_size * static_cast<std::size_t>((page - 1) % slots_per_record);
}
} // namespace hpfile

} // namespace korvdata::layout
