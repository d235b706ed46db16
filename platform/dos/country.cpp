// Country information (38h: the date format), the date (2Ah) and the time (2Ch).
// KORVELDIN_DATEFMT and KORVELDIN_TODAY fix the first two for tests.
#include <cstdlib>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

#include "platform/dos/dos_internal.h"
#include "platform/settings/settings.h"

namespace plat::dos {
namespace {

// Takes plain decimal digits only: no sign, no blanks, not empty. On failure v may already have
// been changed, so callers must not use it then.
bool parse_number(std::string_view s, unsigned long max, unsigned long& v) {
    // Nine digits give at most 999999999, which fits even a 32-bit unsigned long, so the loop
    // cannot overflow.
    if (s.empty() || s.size() > 9) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned long>(c - '0');
    }
    return v <= max;
}

// Date order of the locale's D_FMT: year first 2, day before month 1, else 0.
std::uint16_t locale_date_format() {
    // The empty name takes the locale from the environment into an object of its own, so the
    // program's global locale is neither needed nor changed.
    locale_t loc = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) return 0;
    std::string_view fmt = ::nl_langinfo_l(D_FMT, loc);
    // Each field gets its rank of first appearance, and -1 means not seen. "%d.%m.%Y" gives day 0,
    // month 1, year 2 and so format 1; "%m/%d/%y" gives month 0, day 1 and so format 0.
    int day = -1, month = -1, year = -1, pos = 0;
    for (std::size_t i = 0; i + 1 < fmt.size(); ++i) {
        if (fmt[i] != '%') continue;
        // Stepping past the character after "%" makes "%%" one unit, so its second sign does not
        // start a field.
        char c = fmt[++i];
        // Skips modifiers and padding flags, so that "%-d" and "%Ey" count as day and year.
        while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^') &&
               i + 1 < fmt.size())
            c = fmt[++i];
        switch (c) {
        case 'd':
        case 'e':
            if (day < 0) day = pos++;
            break;
        case 'm':
            if (month < 0) month = pos++;
            break;
        case 'y':
        case 'Y':
        case 'C':
            if (year < 0) year = pos++;
            break;
        case 'D': // %m/%d/%y
            if (month < 0) month = pos++, day = pos++, year = pos++;
            break;
        case 'F': // %Y-%m-%d
            if (year < 0) year = pos++, month = pos++, day = pos++;
            break;
        default: break;
        }
    }
    ::freelocale(loc);
    if (year == 0) return 2;
    if (day >= 0 && month >= 0 && day < month) return 1;
    return 0;
}

// The month must be 1 to 12, as it indexes the table. Century years are leap only when divisible
// by 400: 2000 has 29 days in February, 2100 has 28.
int days_in_month(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// 0 = Sunday (Sakamoto's method).
int weekday(int y, int m, int d) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year. For 1980-01-01: 1979 + 494 - 19 + 4 + 0 + 1 = 2459, and 2459 % 7 = 2, a
    // Tuesday.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// Writes out only after all checks have passed. On false today() goes on with the clock.
bool fixed_today(Date& out) {
    const std::string v = settings::text(settings::Id::Today);
    if (v.empty()) return false;
    std::string_view s = v;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    unsigned long y, m, d;
    if (!parse_number(s.substr(0, 4), 9999, y) || !parse_number(s.substr(5, 2), 12, m) ||
        !parse_number(s.substr(8, 2), 31, d))
        return false;
    // The month is tested before days_in_month is called, because month 0 would index before its
    // table.
    if (y < 1980 || y > 2099 || m < 1 || d < 1 ||
        static_cast<int>(d) > days_in_month(int(y), int(m)))
        return false;
    out.year = static_cast<std::uint16_t>(y);
    out.month = static_cast<std::uint8_t>(m);
    out.day = static_cast<std::uint8_t>(d);
    out.weekday = static_cast<std::uint8_t>(weekday(int(y), int(m), int(d)));
    return true;
}

} // namespace

CountryInfo country_info() {
    detail::activity();
    CountryInfo ci;
    // The optional tells a setting of 0 (month first) from no setting at all, and only the latter
    // asks the locale.
    if (std::optional<std::uint16_t> f = settings::date_format())
        ci.date_format = *f;
    else
        ci.date_format = locale_date_format();
    return ci;
}

Date today() {
    detail::activity();
    Date d;
    if (fixed_today(d)) return d;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, while tm_wday already has 0 for Sunday as Date
    // does.
    d.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    d.month = static_cast<std::uint8_t>(tm.tm_mon + 1);
    d.day = static_cast<std::uint8_t>(tm.tm_mday);
    d.weekday = static_cast<std::uint8_t>(tm.tm_wday);
    return d;
}

Time now() {
    detail::activity();
    // One clock reading supplies both the seconds and the hundredths, so the two belong to the
    // same moment.
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    ::localtime_r(&ts.tv_sec, &tm);
    Time t;
    t.hour = static_cast<std::uint8_t>(tm.tm_hour);
    t.minute = static_cast<std::uint8_t>(tm.tm_min);
    t.second = static_cast<std::uint8_t>(tm.tm_sec);
    // A hundredth is 10000000 ns, and tv_nsec stays below 1000000000, so the result is 0 to 99.
    t.hundredths = static_cast<std::uint8_t>(ts.tv_nsec / 10000000);
    return t;
}

} // namespace plat::dos
