#include <uflgen/series/series_file.h>

#include <vector>

#include <uflgen/formats/instance_stats.h>
#include <uflgen/series/message_names.h>

namespace uflgen {

std::string SeriesFileName(InstanceCode code, InstanceFormat format) {
    return std::to_string(code) + std::string(FileExtension(format));
}

std::optional<std::string> InfeasibilityWarning(InstanceCode code, const CostMatrix& matrix) {
    const std::vector<int> clients = UnservedClients(matrix);
    if (clients.empty()) {
        return std::nullopt;
    }
    return CodeName(code) + ": " + ServedByNoFacilityText(clients) + "; the instance is infeasible";
}

std::optional<std::string> WriteSeriesFile(const OutputFolder& folder, InstanceCode code,
                                           InstanceFormat format, CostMatrix& matrix,
                                           RandomSource& source) {
    GenerateCostMatrix(code, matrix, source);
    folder.WriteFile(SeriesFileName(code, format), InstanceText(format, matrix));
    return InfeasibilityWarning(code, matrix);
}

}  // namespace uflgen
