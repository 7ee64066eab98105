#pragma once

// The files of a series: one per code, named by the code in decimal and the format's extension
// ("331.txt", "-1.lp").

#include <string>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/random_source.h>
#include <uflgen/series/output_folder.h>

namespace uflgen {

std::string SeriesFileName(InstanceCode code, InstanceFormat format);

// What a series does with the file of an infeasible instance.
enum class InfeasibleFiles { Written, LeftOut };

// Generates the code's instance into matrix from source, which the caller keeps from one file to
// the next, and writes its file into the folder, unless the instance is infeasible and such
// files are left out; returns the clients that no facility serves, ascending, for
// InfeasibleInstances. Raises FileWriteError.
std::vector<int> WriteSeriesFile(const OutputFolder& folder, InstanceCode code,
                                 InstanceFormat format, CostMatrix& matrix, RandomSource& source,
                                 InfeasibleFiles infeasible = InfeasibleFiles::Written);

}  // namespace uflgen
