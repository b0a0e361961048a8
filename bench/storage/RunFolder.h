// The folder of one benchmark run's sample files; main removes it when the run ends.
#pragma once

#include <string>

namespace benchstorage {

// Made on first use under the temporary folder, named after the process; ends in "/".
std::string RunFolder();

} // namespace benchstorage
