#pragma once

// The files of a series: one per instance, named by its file stem (FileStem of family_name.h:
// the code in decimal for a bare code, "331", "-1") and the format's extension ("331.txt",
// "uniform_n-50_1.lp"), and the warning that names an infeasible instance among them.

#include <optional>
#include <string>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_spec.h>
#include <uflgen/generation/instance.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/random_source.h>
#include <uflgen/series/output_folder.h>

namespace uflgen {

std::string SeriesFileName(const FamilySpec& family, InstanceCode code, InstanceFormat format);
// A bare code's file: "331.txt".
std::string SeriesFileName(InstanceCode code, InstanceFormat format);

// "code 32: client 90 is served by no facility; the instance is infeasible", for the instance
// of that name and the clients that no facility serves; nothing when there are none.
std::optional<std::string> InfeasibilityWarning(const InstanceName& name,
                                                const std::vector<int>& unservedClients);

// Generates the instance of the code in the family and writes its file into the folder; returns
// the file's warning. A bare code's instance is generated into matrix from source, which the
// caller keeps from one file to the next; any other family's is made anew. An infeasible instance
// is written like any other. Raises FileWriteError.
std::optional<std::string> WriteSeriesFile(const OutputFolder& folder, const FamilySpec& family,
                                           InstanceCode code, InstanceFormat format,
                                           CostMatrix& matrix, RandomSource& source);
// The file of a bare code.
std::optional<std::string> WriteSeriesFile(const OutputFolder& folder, InstanceCode code,
                                           InstanceFormat format, CostMatrix& matrix,
                                           RandomSource& source);

}  // namespace uflgen
