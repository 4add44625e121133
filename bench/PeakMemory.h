#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace varnel::testing {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline long statusKiB(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kib = std::atol(line + n + 1);
            break;
        }
    std::fclose(f);
    return kib;
}

// The growth of the peak resident size, in MiB, while a forked copy of this process runs step once.
// The copy first hands its free heap back and resets its high-water mark, so memory that earlier
// runs freed cannot hide the step's own peak; without that reset it falls back to the peak so far.
inline double peakGrowthMiB(const std::function<void()>& step)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1.0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::malloc_trim(0);
        bool reset = false;
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            reset = std::fputs("5", f) >= 0;
            reset = std::fclose(f) == 0 && reset;
        }
        rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        const long rssBefore = statusKiB("VmRSS");
        step();
        rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        const long hwm = statusKiB("VmHWM");
        const double grown = reset && rssBefore >= 0 && hwm >= 0
            ? static_cast<double>(hwm - rssBefore) / 1024.0
            : static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0; // from KiB
        const ssize_t n = ::write(fds[1], &grown, sizeof grown);
        ::_exit(n == sizeof grown ? 0 : 1);
    }
    ::close(fds[1]);
    double grown = -1.0;
    if (::read(fds[0], &grown, sizeof grown) != sizeof grown)
        grown = -1.0;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return grown;
}

} // namespace varnel::testing
