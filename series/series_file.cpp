#include <uflgen/series/series_file.h>

#include <uflgen/formats/instance_stats.h>

namespace uflgen {

std::string SeriesFileName(InstanceCode code, InstanceFormat format) {
    return std::to_string(code) + std::string(FileExtension(format));
}

std::vector<int> WriteSeriesFile(const OutputFolder& folder, InstanceCode code,
                                 InstanceFormat format, CostMatrix& matrix, RandomSource& source,
                                 InfeasibleFiles infeasible) {
    GenerateCostMatrix(code, matrix, source);
    std::vector<int> unserved = UnservedClients(matrix);
    if (unserved.empty() || infeasible == InfeasibleFiles::Written) {
        folder.WriteFile(SeriesFileName(code, format), InstanceText(format, matrix));
    }
    return unserved;
}

}  // namespace uflgen
