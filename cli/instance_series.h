#pragma once

// A series of instance files, one per instance, named as series_file.h names them.

#include <uflgen/formats/instance_format.h>
#include <uflgen/series/name_list.h>
#include <uflgen/series/output_folder.h>
#include <uflgen/series/series_file.h>

namespace uflgen {

// Writes the file of every instance into the folder, on `jobs` threads, each with its own random
// source; a progress bar follows a long series. An infeasible instance is written like any other,
// or left out, and the infeasible ones are named in one warning on standard error once the
// series ends, however it ends. The first failure stops the series: files finished before it
// stay (with several threads, some after it may be finished too), and it is raised as
// std::runtime_error naming the instance and the reason. SIGINT, SIGTERM or SIGHUP stops it too,
// once the files in hand are finished, with Interrupted.
void WriteSeries(const NameList& names, const OutputFolder& folder, InstanceFormat format,
                 int jobs, InfeasibleFiles infeasibleFiles = InfeasibleFiles::Written);

}  // namespace uflgen
