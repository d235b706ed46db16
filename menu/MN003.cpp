// MN003: ENTPIC.DM, written through the run-time's text files with
// the error trap on, so a failure is reported instead of ending the menu.
#include "menu/MN003.h"

#include <initializer_list>
#include <string>

#include "platform/rtl/files.h"

namespace {

bool write_lines(std::string_view name, std::initializer_list<std::string_view> lines) {
    plat::rtl::TextFile f(plat::rtl::OnIoError::SetResult);
    f.assign(name);
    f.rewrite();
    for (std::string_view l : lines)
        f.write_line(l);
    f.close();
    return f.io_result() == 0;
}

} // namespace

bool MN_WRITEENTPIC(std::string_view diagram, std::string_view ldsfile) {
    return write_lines("ENTPIC.DM", {"Y", diagram, ldsfile});
}
