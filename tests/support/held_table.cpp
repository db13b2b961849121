#include "support/held_table.h"

#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {
// The write ends that keep the children of the other holders waiting: a child forked later
// must not keep them open, or that holder could never let go while this one holds.
std::set<int>& waitingEnds() {
    static std::set<int> fds;
    return fds;
}
}  // namespace

HeldElsewhere::HeldElsewhere(const QString& path, dbf::OpenMode mode) {
    int ready[2], done[2];
    if (pipe(ready) != 0 || pipe(done) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        for (int fd : waitingEnds()) ::close(fd);
        char answer = 'n';
        try {
            dbf::TablePtr t = dbf::Table::open(path, mode);
            answer = 'y';
            (void)!write(ready[1], &answer, 1);
            char c;
            (void)!read(done[0], &c, 1);  // returns when the parent closes its end
        } catch (...) {
            (void)!write(ready[1], &answer, 1);
        }
        _exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char c = 'n';
    if (read(ready[0], &c, 1) != 1) c = 'n';
    ::close(ready[0]);
    m_done = done[1];
    waitingEnds().insert(m_done);
    m_holding = c == 'y';
}
HeldElsewhere::~HeldElsewhere() {
    if (m_done >= 0) {
        waitingEnds().erase(m_done);
        ::close(m_done);
    }
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

}  // namespace testing_support
