// Root may write where file permissions forbid it, so tests of refused
// access run their action in a child process that has given root's rights
// up. dropRootPrivileges: in the calling process, when it runs as root, sets
// the supplementary groups, the group and the user to nobody (kNobody); does
// nothing for any other user. False when a step fails. runUnprivileged:
// runInChild (tests/support/child_process.h) with root's rights dropped
// before `action` runs.
#ifndef VELM_TESTS_SUPPORT_UNPRIVILEGED_H_
#define VELM_TESTS_SUPPORT_UNPRIVILEGED_H_

#include <sys/types.h>

#include <functional>
#include <string>

namespace velm::testing {

constexpr uid_t kNobody = 65534;

bool dropRootPrivileges();

std::string runUnprivileged(const std::function<std::string()>& action);

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_UNPRIVILEGED_H_
