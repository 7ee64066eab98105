#include <uflgen/formats/mps_format.h>

#include <vector>

#include <uflgen/formats/facility_location_model.h>

namespace uflgen {

namespace {

constexpr const char* ObjectiveRow = "cost";

struct ColumnEntry {
    int row;
    ScaledCost coefficient;
};

// MPS lists the matrix column by column; the model holds it row by row.
std::vector<std::vector<ColumnEntry>> EntriesByColumn(const LinearModel& model) {
    std::vector<std::vector<ColumnEntry>> entries(model.columns.size());
    for (std::size_t row = 0; row < model.rows.size(); ++row) {
        for (const ModelTerm& term : model.rows[row].terms) {
            entries[term.column].push_back({static_cast<int>(row), term.coefficient});
        }
    }
    return entries;
}

void AppendRows(std::string& out, const LinearModel& model) {
    out += "ROWS\n N " + std::string(ObjectiveRow) + "\n";
    for (const ModelRow& row : model.rows) {
        if (!row.note.empty()) {
            out += "* " + row.note + "\n";
        }
        out += row.sense == RowSense::Equal ? " E " : " L ";
        out += row.name + "\n";
    }
}

// Every column gets its objective entry, zero included, so that each one is declared even where
// it has no other entry.
void AppendColumns(std::string& out, const LinearModel& model) {
    const auto entries = EntriesByColumn(model);
    out += "COLUMNS\n";
    for (std::size_t column = 0; column < model.columns.size(); ++column) {
        const std::string& name = model.columns[column].name;
        out += " " + name + " " + ObjectiveRow + " " +
               DecimalText(model.columns[column].cost, model.decimals) + "\n";
        for (const ColumnEntry& entry : entries[column]) {
            out += " " + name + " " + model.rows[entry.row].name + " " +
                   std::to_string(entry.coefficient) + "\n";
        }
    }
}

void AppendRightHandSides(std::string& out, const LinearModel& model) {
    out += "RHS\n";
    for (const ModelRow& row : model.rows) {
        if (row.rightHandSide != 0) {
            out += " rhs " + row.name + " " + std::to_string(row.rightHandSide) + "\n";
        }
    }
}

void AppendBounds(std::string& out, const LinearModel& model) {
    out += "BOUNDS\n";
    for (const ModelColumn& column : model.columns) {
        if (column.binary) {
            out += " BV bnd " + column.name + "\n";
        }
    }
}

}  // namespace

std::string MpsText(const CostMatrix& matrix) { return MpsText(InstanceOfMatrix(matrix)); }

std::string MpsText(const Instance& instance) {
    const LinearModel model = FacilityLocationModel(instance);
    // FREE on the NAME line tells readers that guess between fixed and free MPS (cbc among them)
    // not to guess; readers told the form by the user (glpsol --freemps) pass over it.
    std::string out = "* " + model.title + "\nNAME uflgen FREE\n";
    AppendRows(out, model);
    AppendColumns(out, model);
    AppendRightHandSides(out, model);
    AppendBounds(out, model);
    out += "ENDATA\n";
    return out;
}

}  // namespace uflgen
