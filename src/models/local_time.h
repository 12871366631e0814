// Local-time conversions for the settings dates. The C library takes one
// process-wide lock for every localtime_r and mktime, which serialises the
// threads of a busy server; these remember each thread's recent answers.
// Both are pure functions of their input and the zone named by TZ, so an
// answer is reused only while TZ reads the same.
#pragma once

#include <ctime>

namespace models {

// As localtime_r: false when the time cannot be represented.
bool toLocal(std::time_t t, std::tm& out);
// As mktime: `tm` normalised, -1 when the time cannot be represented.
std::time_t fromLocal(std::tm& tm);

}  // namespace models
