/*
 * Gives up root's rights inside a forked child, so the test process keeps its own.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <unistd.h>

#include "tests/support/child_process.h"

namespace velm::testing {

bool dropRootPrivileges() {
  if (geteuid() != 0) return true;
  // The user goes last, since changing the groups needs root's rights.
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

std::string runUnprivileged(const std::function<std::string()>& action) {
  return runInChild([&action] {
    return dropRootPrivileges() ? action() : "(the child could not drop root's rights)";
  });
}

}  // namespace velm::testing
