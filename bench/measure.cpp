// Measuring: the clock, medians with [min–max], ratios of paired runs, and the driver's progress.
#include "bench.h"

#include <cstdarg>
#include <cstdio>

double NowMs()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The multiplication by 1000.0 comes first, so the ticks are scaled in floating point and
    // fractions of a millisecond are kept.
    return 1000.0 * now.QuadPart / frequency.QuadPart;
}

// Drops the zeros, which stand for timings that failed. It works on a copy, so the caller's rounds
// keep their positions.
std::vector<double> Valid(std::vector<double> values)
{
    values.erase(std::remove(values.begin(), values.end(), 0.0), values.end());
    return values;
}

Summary Summarize(const std::vector<double>& all)
{
    Summary s;
    std::vector<double> values = Valid(all);
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    s.empty = false;
    return s;
}

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    // Paired by index, hence by round: a 0 on either side drops the whole pair, so {10, 0, 30}
    // over {5, 4, 10} gives {2, 3}.
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] > 0 && b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    return ratios;
}

// The median of the rounds' ratios, not the ratio of two medians.
Summary Ratio(const std::vector<double>& a, const std::vector<double>& b) { return Summarize(Ratios(a, b)); }

std::string Format(const Summary& s, int decimals, const char* suffix)
{
    if (s.empty)
        return "—";
    char text[96];
    std::snprintf(text, sizeof text, "%.*f%s [%.*f–%.*f]", decimals, s.median, suffix, decimals, s.min, decimals, s.max);
    return text;
}

std::string Times(const Summary& s) { return Format(s, 2, "×"); }

void Say(const char* format, ...)
{
    // Set at the first call, so the seconds shown count from the first message.
    static double began = NowMs();
    std::fprintf(stderr, "bench: [%4.0f s] ", (NowMs() - began) / 1000);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}
