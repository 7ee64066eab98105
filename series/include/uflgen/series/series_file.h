#pragma once

// The files of a series: one per instance, named by its file stem (FileStem of family_name.h:
// the code in decimal for a bare code, "331", "-1") and the format's extension ("331.txt",
// "uniform_n-50_1.lp").

#include <string>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_parameters.h>
#include <uflgen/generation/instance.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/random_source.h>
#include <uflgen/series/output_folder.h>

namespace uflgen {

std::string SeriesFileName(const FamilyParameters& family, InstanceCode code,
                           InstanceFormat format);
// A bare code's file: "331.txt".
std::string SeriesFileName(InstanceCode code, InstanceFormat format);

// What a series does with the file of an infeasible instance.
enum class InfeasibleFiles { Written, LeftOut };

// What one thread of a series keeps from one file to the next, so that it allocates once: the
// matrix and random source of the bare codes, and a family's instance.
struct SeriesScratch {
    CostMatrix matrix;
    RandomSource source;
    FamilyInstance instance;
};

// Generates the instance of the code in the family into the scratch and writes its file into the
// folder, unless the instance is infeasible and such files are left out; returns the clients
// that no facility serves, ascending, for InfeasibleInstances. A family's file is written as its
// text is made, so that an instance takes its matrix and one buffer alone. Raises
// FileWriteError.
std::vector<int> WriteSeriesFile(const OutputFolder& folder, const FamilyParameters& family,
                                 InstanceCode code, InstanceFormat format, SeriesScratch& scratch,
                                 InfeasibleFiles infeasible = InfeasibleFiles::Written);
// The file of a bare code, generated into matrix from source.
std::vector<int> WriteSeriesFile(const OutputFolder& folder, InstanceCode code,
                                 InstanceFormat format, CostMatrix& matrix, RandomSource& source,
                                 InfeasibleFiles infeasible = InfeasibleFiles::Written);

}  // namespace uflgen
