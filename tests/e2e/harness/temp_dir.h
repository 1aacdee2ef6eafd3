#pragma once

#include "tests/support/temp_dir.h"

namespace e2e {

using ::TempDir;

}  // namespace e2e
