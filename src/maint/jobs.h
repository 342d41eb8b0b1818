#pragma once

namespace vlm {

struct Databases;
struct UtilOptions;

// Runs the jobs that the options ask for, always in the same order. One that cannot open its database is skipped.
void Util_RunJobs(Databases& databases, const UtilOptions& options);

}  // namespace vlm
