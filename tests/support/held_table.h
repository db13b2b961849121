// A table held by another process: a forked child opens it and keeps it open until the
// object goes, so that the tests see the operating system's lock of a second program.
#pragma once

#include "dbf/table.h"

#include <sys/types.h>

namespace testing_support {

class HeldElsewhere {
public:
    HeldElsewhere(const QString& path, dbf::OpenMode mode);
    ~HeldElsewhere();
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;
    bool holding() const { return m_holding; }

private:
    pid_t m_pid = -1;
    int m_done = -1;
    bool m_holding = false;
};

}  // namespace testing_support
