#pragma once
// torvan --held: what the journal says the controller on a port holds, for a person or a
// script to read, without opening the port.

#include <string>

#include "app/batch/scripted_commands.h"

// journal: the journal's path, empty when none was named. Exit 0 with the table's
// project, digest, checksum, time and user on standard output, or 1 with why it is not
// known on standard error.
int scriptedHeld(const std::string& journal, const PortChoice& port);
