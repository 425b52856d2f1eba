// Permissions as a user who is not root sees them, for the tests of what a
// program does with a file it may not write: root writes any file, so a
// test run as root (as in CI) checks files as "nobody" while the object
// lives. Only the calling thread's file-system identity changes; a test
// run by another user already meets the permissions.
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace tvr::testing {

class AutreUtilisateur {
public:
    AutreUtilisateur() {
        if (::geteuid() != 0) return;
        actif_ = true;
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
    }
    ~AutreUtilisateur() {
        if (!actif_) return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    AutreUtilisateur(const AutreUtilisateur&) = delete;
    AutreUtilisateur& operator=(const AutreUtilisateur&) = delete;

private:
    static constexpr unsigned kNobody = 65534;
    bool actif_ = false;
};

}  // namespace tvr::testing
