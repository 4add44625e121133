#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace varnel::testing {

// The growth of the peak resident size, in MiB, while a forked copy of this process runs step once.
inline double peakGrowthMiB(const std::function<void()>& step)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1.0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        step();
        rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        const double grown = static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0; // from KiB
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
