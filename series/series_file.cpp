/*
 * Generates one instance, finds its unserved clients and writes its file under the name made from
 * family, code and format. The standard family with default parameters takes the bare-code path,
 * which uses the scratch's matrix and source; other families use its instance. Each call
 * overwrites what it uses of the scratch, so threads must not share one.
 */
#include <uflgen/series/series_file.h>

#include <uflgen/formats/instance_stats.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>

namespace uflgen {

std::string SeriesFileName(const FamilyParameters& family, InstanceCode code,
                           InstanceFormat format) {
    return FileStem(family, code) + std::string(FileExtension(format));
}

std::string SeriesFileName(InstanceCode code, InstanceFormat format) {
    return SeriesFileName(DefaultFamilyParameters(Family::Standard), code, format);
}

std::vector<int> WriteSeriesFile(const OutputFolder& folder, const FamilyParameters& family,
                                 InstanceCode code, InstanceFormat format, SeriesScratch& scratch,
                                 InfeasibleFiles infeasible) {
    if (IsStandardDefaults(family)) {
        return WriteSeriesFile(folder, code, format, scratch.matrix, scratch.source, infeasible);
    }
    FamilyInstance& instance = scratch.instance;
    GenerateFamilyInstance(family, code, instance);
    std::vector<int> unserved = UnservedClients(instance);
    // Unserved clients are returned even when the file is left out, so the caller can still report
    // the instance.
    if (unserved.empty() || infeasible == InfeasibleFiles::Written) {
        // The text is made inside the folder's write, from an instance that must stay unchanged
        // until WriteFile returns.
        folder.WriteFile(SeriesFileName(family, code, format),
                         [&](TextSink& out) { WriteInstanceText(format, instance, out); });
    }
    return unserved;
}

std::vector<int> WriteSeriesFile(const OutputFolder& folder, InstanceCode code,
                                 InstanceFormat format, CostMatrix& matrix, RandomSource& source,
                                 InfeasibleFiles infeasible) {
    GenerateCostMatrix(code, matrix, source);
    std::vector<int> unserved = UnservedClients(matrix);
    if (unserved.empty() || infeasible == InfeasibleFiles::Written) {
        // Unlike a family's file, this text is built whole in memory before the write begins.
        folder.WriteFile(SeriesFileName(code, format), InstanceText(format, matrix));
    }
    return unserved;
}

}  // namespace uflgen
