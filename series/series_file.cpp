#include <uflgen/series/series_file.h>

#include <uflgen/formats/instance_stats.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/series/message_names.h>

namespace uflgen {

std::string SeriesFileName(const FamilySpec& family, InstanceCode code, InstanceFormat format) {
    return FileStem(family, code) + std::string(FileExtension(format));
}

std::string SeriesFileName(InstanceCode code, InstanceFormat format) {
    return SeriesFileName(DefaultFamilySpec(Family::Standard), code, format);
}

std::optional<std::string> InfeasibilityWarning(const InstanceName& name,
                                                const std::vector<int>& unservedClients) {
    if (unservedClients.empty()) {
        return std::nullopt;
    }
    return NameText(name) + ": " + ServedByNoFacilityText(unservedClients) +
           "; the instance is infeasible";
}

std::optional<std::string> WriteSeriesFile(const OutputFolder& folder, const FamilySpec& family,
                                           InstanceCode code, InstanceFormat format,
                                           CostMatrix& matrix, RandomSource& source) {
    const std::string name = SeriesFileName(family, code, format);
    if (IsStandardDefaults(family)) {
        GenerateCostMatrix(code, matrix, source);
        folder.WriteFile(name, InstanceText(format, matrix));
        return InfeasibilityWarning(code, UnservedClients(matrix));
    }
    const FamilyInstance instance = GenerateFamilyInstance(family, code);
    folder.WriteFile(name, InstanceText(format, instance));
    return InfeasibilityWarning(NameOfInstance(family, code),
                                ComputeInstanceStats(instance).unservedClients);
}

std::optional<std::string> WriteSeriesFile(const OutputFolder& folder, InstanceCode code,
                                           InstanceFormat format, CostMatrix& matrix,
                                           RandomSource& source) {
    return WriteSeriesFile(folder, DefaultFamilySpec(Family::Standard), code, format, matrix,
                           source);
}

}  // namespace uflgen
