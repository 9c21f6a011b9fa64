// A full disk for the tests of what the services write: for the life of the
// object, a write that would take any regular file of this process past
// `limit` bytes fails with "file too large", as writes to a full disk fail,
// whichever library makes it.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace svctest {

class DiskFull {
public:
    explicit DiskFull(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The write fails instead of the process being stopped.
        previous_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit r = saved_;
        r.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &r), 0);
    }
    ~DiskFull() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    struct rlimit saved_ {};
    sighandler_t previous_ = SIG_DFL;
};

}  // namespace svctest
