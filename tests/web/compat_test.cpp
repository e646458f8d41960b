// The number conversions the browser build's C++ library lacks (cmake/web/Compat.h), against what the
// key-value store and the grid map reader expect of std::from_chars / std::to_chars. Built with em++ and
// run under node by script/web-test.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {
int failures = 0;

void Expect(bool ok, const std::string& what) {
    if (!ok) {
        ++failures;
        std::printf("FAIL %s\n", what.c_str());
    }
}

template <class F>
void Parse(const char* text, std::chars_format fmt, bool ok, F want, size_t used) {
    F v = F(-12345);
    auto [p, ec] = std::from_chars(text, text + std::strlen(text), v, fmt);
    const bool good = ec == std::errc();
    std::string what = std::string("from_chars '") + text + "'";
    Expect(good == ok, what + (ok ? " is accepted" : " is refused"));
    if (ok && good) {
        Expect(v == want, what + " value " + std::to_string(v));
        Expect(static_cast<size_t>(p - text) == used, what + " stops after " + std::to_string(used));
    }
}

template <class F>
void RoundTrip(F v, const char* want) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    Expect(ec == std::errc(), "to_chars " + std::to_string(v) + " succeeds");
    std::string text(buf, end);
    if (want) Expect(text == want, "to_chars gives '" + std::string(want) + "', not '" + text + "'");
    F back = 0;
    auto [p, ec2] = std::from_chars(text.data(), text.data() + text.size(), back);
    Expect(ec2 == std::errc() && p == text.data() + text.size() && back == v, "'" + text + "' reads back");
}
}  // namespace

int main() {
    using std::chars_format;
    struct Case {
        const char* text;
        chars_format fmt;
        bool ok;
        double want;
        size_t used;
    };
    const Case cases[] = {
        {"0.1", chars_format::general, true, 0.1, 3},
        {"-42.5", chars_format::general, true, -42.5, 5},
        {"1e3", chars_format::general, true, 1000, 3},
        {"1e3", chars_format::fixed, true, 1, 1},       // fixed stops before the exponent
        {"12abc", chars_format::general, true, 12, 2},  // the caller checks that all was used
        {" 1", chars_format::general, false, 0, 0},     // no leading blanks
        {"+1", chars_format::general, false, 0, 0},     // no plus sign
        {"0x10", chars_format::general, true, 0, 1},    // no hex: reads the 0 only
        {"", chars_format::general, false, 0, 0},
        {"abc", chars_format::general, false, 0, 0},
        {"1e999", chars_format::general, false, 0, 0},  // out of range
    };
    for (const Case& c : cases) {
        Parse<double>(c.text, c.fmt, c.ok, c.want, c.used);
    }
    Parse<float>("1e39", chars_format::general, false, 0.0f, 0);  // beyond float
    Parse<float>("0.3", chars_format::general, true, 0.3f, 3);

    RoundTrip(0.1f, "0.1");
    RoundTrip(-2.5f, "-2.5");
    RoundTrip(1.0f / 3.0f, nullptr);
    RoundTrip(3.4028235e38f, nullptr);
    RoundTrip(1e-30f, nullptr);
    RoundTrip(0.1, "0.1");
    RoundTrip(1.0 / 3.0, nullptr);
    char tiny[2];
    auto [end, ec] = std::to_chars(tiny, tiny + sizeof tiny, 0.125f);
    Expect(ec == std::errc::value_too_large && end == tiny + sizeof tiny, "to_chars into a short buffer fails");

    if (failures) {
        std::printf("compat: %d check(s) failed\n", failures);
        return 1;
    }
    std::printf("compat: number conversions ok\n");
    return 0;
}
