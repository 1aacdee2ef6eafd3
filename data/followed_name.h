#pragma once
// Where a name of one of the program's files finally leads. Each symbolic link on the way
// is read from the folder it lies in, through a descriptor of the link itself, so what is
// checked is what is followed. In a folder that others than its owner may write (group or
// world, sticky or not), a link is followed only when it belongs to the user running the
// console or to the folder's owner: a link planted there must not make a save replace, or
// a load show, a file of the planter's choosing.

#include <sys/stat.h>

#include <string>

#include "data/file_descriptor.h"
#include "data/file_problem.h"

struct FollowedName {
    Descriptor folder;  // the folder the name lies in
    std::string name;   // without a folder
    bool exists = false;
    struct stat status {};  // when it exists, a plain file's
};

// Not ok for a name that is no plain file, a link not to be followed, or a folder that
// cannot be opened; a missing name (a link to nothing included) is ok, where a new file goes.
FileOutcome followName(const char* path, FollowedName& followed);

// Whether the program may write a file that exists: not one without a write permission for
// anyone, or none for this user, also for root, who could write it; writing it would drop
// the protection unseen.
FileOutcome writeProtection(const FollowedName& target);
