#include <uflgen/formats/lp_format.h>

#include <span>

#include <uflgen/formats/facility_location_model.h>

namespace uflgen {

namespace {

constexpr int TermsPerLine = 8;

// The format has no empty sum and no empty constraint section: a model without columns (an
// instance without facilities) writes its empty sums with this column, and one without rows (an
// instance without clients) gets a row of this name that every solution meets.
constexpr const char* StandIn = "nothing";

std::string StandInColumn(const LinearModel& model) {
    return model.columns.empty() ? StandIn : model.columns.front().name;
}

// Writes the terms as "3000 open_1 + assign_1_4 - open_2", wrapping long sums, with the
// coefficients at the decimals given. An empty sum is written as a zero multiple of the first
// column, or of the stand-in.
void AppendSum(std::string& out, const LinearModel& model, std::span<const ModelTerm> terms,
               int decimals) {
    if (terms.empty()) {
        out += "0 " + StandInColumn(model);
        return;
    }
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const ModelTerm& term = terms[i];
        if (i > 0) {
            out += (i % TermsPerLine == 0) ? "\n   " : " ";
            out += term.coefficient < 0 ? "- " : "+ ";
        } else if (term.coefficient < 0) {
            out += "- ";
        }
        const std::string magnitude =
            DecimalText(term.coefficient < 0 ? -term.coefficient : term.coefficient, decimals);
        if (magnitude != "1") {
            out += magnitude + " ";
        }
        out += model.columns[term.column].name;
    }
}

void AppendComment(std::string& out, const std::string& text) {
    if (!text.empty()) {
        out += "\\ " + text + "\n";
    }
}

void AppendObjective(std::string& out, const LinearModel& model) {
    std::vector<ModelTerm> objective;
    for (std::size_t column = 0; column < model.columns.size(); ++column) {
        if (model.columns[column].cost != 0) {
            objective.push_back({static_cast<int>(column), model.columns[column].cost});
        }
    }
    out += "Minimize\n cost: ";
    AppendSum(out, model, objective, model.decimals);
    out += "\n";
}

void AppendConstraints(std::string& out, const LinearModel& model) {
    out += "Subject To\n";
    for (const ModelRow& row : model.rows) {
        AppendComment(out, row.note);
        out += " " + row.name + ": ";
        AppendSum(out, model, row.terms, 0);
        out += row.sense == RowSense::Equal ? " = " : " <= ";
        out += std::to_string(row.rightHandSide) + "\n";
    }
    if (model.rows.empty()) {
        out += " " + std::string(StandIn) + ": 0 " + StandInColumn(model) + " >= 0\n";
    }
}

void AppendBinaries(std::string& out, const LinearModel& model) {
    out += "Binaries\n";
    int onLine = 0;
    for (const ModelColumn& column : model.columns) {
        if (column.binary) {
            out += " " + column.name;
            if (++onLine == TermsPerLine) {
                out += "\n";
                onLine = 0;
            }
        }
    }
    if (onLine != 0) {
        out += "\n";
    }
}

}  // namespace

std::string LpText(const CostMatrix& matrix) { return LpText(InstanceOfMatrix(matrix)); }

std::string LpText(const Instance& instance) {
    const LinearModel model = FacilityLocationModel(instance);
    std::string out;
    AppendComment(out, model.title);
    AppendObjective(out, model);
    AppendConstraints(out, model);
    AppendBinaries(out, model);
    out += "End\n";
    return out;
}

}  // namespace uflgen
