// Force-included in the browser build only: the C++ library of Debian's Emscripten (libc++ 13) lacks the
// floating-point overloads of <charconv> (include/coroutine beside this file fills the other gap).
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {
namespace tamblewick_compat {
// strtod semantics narrowed to from_chars: no leading blanks or '+', no hex, no exponent in fixed.
template <class F>
from_chars_result parse(const char* first, const char* last, F& value, chars_format fmt) {
    char buf[128];
    size_t n = static_cast<size_t>(last - first);
    if (n == 0 || n >= sizeof buf || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    std::memcpy(buf, first, n);
    buf[n] = '\0';
    for (size_t i = 0; i < n; ++i) {
        char c = buf[i];
        if (c == 'x' || c == 'X' || ((c == 'e' || c == 'E') && fmt == chars_format::fixed)) {
            buf[i] = '\0';  // stop before what from_chars would not read
            break;
        }
    }
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(buf, &end);
    if (end == buf) return {first, errc::invalid_argument};
    const char* stop = first + (end - buf);
    if (errno == ERANGE || (sizeof(F) < sizeof(double) && std::isfinite(d) && std::fabs(d) > 3.4028235e38))
        return {stop, errc::result_out_of_range};
    value = static_cast<F>(d);
    return {stop, errc()};
}
template <class F>
to_chars_result format(char* first, char* last, F value, int maxDigits) {
    char buf[64];
    int len = 0;
    // Shortest text that reads back as the same value.
    for (int p = 1; p <= maxDigits; ++p) {
        len = std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(value));
        if (static_cast<F>(std::strtod(buf, nullptr)) == value || std::isnan(value)) break;
    }
    if (len <= 0 || len > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(len));
    return {first + len, errc()};
}
}  // namespace tamblewick_compat

inline from_chars_result from_chars(const char* f, const char* l, float& v, chars_format fmt = chars_format::general) {
    return tamblewick_compat::parse(f, l, v, fmt);
}
inline from_chars_result from_chars(const char* f, const char* l, double& v, chars_format fmt = chars_format::general) {
    return tamblewick_compat::parse(f, l, v, fmt);
}
inline to_chars_result to_chars(char* f, char* l, float v) { return tamblewick_compat::format(f, l, v, 9); }
inline to_chars_result to_chars(char* f, char* l, double v) { return tamblewick_compat::format(f, l, v, 17); }
}  // namespace std
#endif
