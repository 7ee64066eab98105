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
                                           SeriesScratch& scratch) {
    if (IsStandardDefaults(family)) {
        return WriteSeriesFile(folder, code, format, scratch.matrix, scratch.source);
    }
    FamilyInstance& instance = scratch.instance;
    GenerateFamilyInstance(family, code, instance);
    folder.WriteFile(SeriesFileName(family, code, format),
                     [&](TextSink& out) { WriteInstanceText(format, instance, out); });
    return InfeasibilityWarning(NameOfInstance(family, code), UnservedClients(instance));
}

std::optional<std::string> WriteSeriesFile(const OutputFolder& folder, InstanceCode code,
                                           InstanceFormat format, CostMatrix& matrix,
                                           RandomSource& source) {
    GenerateCostMatrix(code, matrix, source);
    folder.WriteFile(SeriesFileName(code, format), InstanceText(format, matrix));
    return InfeasibilityWarning(code, UnservedClients(matrix));
}

}  // namespace uflgen
