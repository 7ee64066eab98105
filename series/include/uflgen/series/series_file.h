#pragma once

// The files of a series: one per code, named by the code in decimal and the format's extension
// ("331.txt", "-1.lp"), and the warning that names an infeasible instance among them.

#include <optional>
#include <string>

#include <uflgen/formats/instance_format.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/random_source.h>
#include <uflgen/series/output_folder.h>

namespace uflgen {

std::string SeriesFileName(InstanceCode code, InstanceFormat format);

// "code 32: client 90 is served by no facility; the instance is infeasible"; nothing when every
// client of the instance is served.
std::optional<std::string> InfeasibilityWarning(InstanceCode code, const CostMatrix& matrix);

// Generates the code's instance into matrix from source, which the caller keeps from one file to
// the next, and writes its file into the folder; returns the file's warning. An infeasible
// instance is written like any other. Raises FileWriteError.
std::optional<std::string> WriteSeriesFile(const OutputFolder& folder, InstanceCode code,
                                           InstanceFormat format, CostMatrix& matrix,
                                           RandomSource& source);

}  // namespace uflgen
