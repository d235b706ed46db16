// genpic: writing and reading GENPIC.DM through the run-time's text files; the
// writer is vorel1's, the reader vorel2's.
#include "diagramgen/genpic.h"

#include "platform/dos/dos.h"

std::string GENPIC_JEVNAME(std::string_view output) {
    return std::string(output) + std::string(GENPIC_EXT);
}

void GENPIC_WRITE(plat::rtl::TextFile& f, bool accepted, std::string_view schema,
                  std::string_view output) {
    f.assign(GENPIC_FILE);
    f.rewrite();
    if (!accepted) {
        f.write_line("N");
    } else {
        f.write_line("Y");
        f.write_line(schema);
        f.write_line(GENPIC_JEVNAME(output));
    }
    f.close();
}

GENPICREAD GENPIC_READ(plat::rtl::TextFile& f, std::string& schema, std::string& outputfile) {
    f.set_on_error(plat::rtl::OnIoError::SetResult);
    f.assign(GENPIC_FILE);
    if (!f.reset()) {
        const std::uint16_t code = f.io_result();
        if (code == plat::dos::kFileNotFound || code == plat::dos::kPathNotFound)
            return GENPICREAD::MISSING;
        // Any other failure repeats the open with the error exit on, so the run-time reports it;
        // if this second open succeeds, reading goes on as usual.
        f.set_on_error(plat::rtl::OnIoError::ErrorExit);
        f.reset();
    }
    f.set_on_error(plat::rtl::OnIoError::ErrorExit);
    char flag = 0;
    f.read_char(flag);
    f.skip_line();
    // Any flag other than N counts as accepted; on N, schema and outputfile keep the caller's
    // values.
    if (flag == 'N') {
        f.close();
        return GENPICREAD::CANCELLED;
    }
    f.read_line(schema, GENPIC_NAMECAP);
    f.read_line(outputfile, GENPIC_NAMECAP);
    f.close();
    return GENPICREAD::ACCEPTED;
}
