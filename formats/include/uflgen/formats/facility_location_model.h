#pragma once

// The uncapacitated facility location model of an instance as a mixed-integer program, in the
// shape that the lp and mps writers both render:
//
//     minimise   sum f[i] * open_i + sum g[ij] * assign_i_j   over available pairs
//     serve_j:   sum_i assign_i_j = 1                   for every client j
//     link_i_j:  assign_i_j - open_i <= 0               for every available pair (the strong form)
//     open_i binary, assign_i_j >= 0
//
// A client that no facility serves keeps its serve row with no terms, which no solution meets:
// the file stays one that solvers read, and they report the instance infeasible.

#include <string>
#include <vector>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

struct ModelTerm {
    int column;  // index into LinearModel::columns
    ScaledCost coefficient;
};

struct ModelColumn {
    std::string name;
    ScaledCost cost;  // objective coefficient, in units of 10^-LinearModel::decimals
    bool binary;
};

enum class RowSense { Equal, LessOrEqual };

struct ModelRow {
    std::string name;
    RowSense sense;
    int rightHandSide;
    std::vector<ModelTerm> terms;
    // Said as a comment above the row, for a person reading the file; empty for most rows.
    std::string note;
};

struct LinearModel {
    std::string title;
    std::vector<ModelColumn> columns;
    std::vector<ModelRow> rows;
    int decimals = 0;  // of the objective; the rows' coefficients are whole
};

// Columns: open_1 .. open_m, then assign_i_j for every available pair in storage order.
// Rows: serve_1 .. serve_n, then link_i_j in the order of the assign columns.
LinearModel FacilityLocationModel(const Instance& instance);

}  // namespace uflgen
