#pragma once

// The description shown below the controls, line by line; the spaces are part of its layout.

#include <array>
#include <string_view>

#include <uflgen/generation/cost_matrix.h>

namespace uflgen {

inline constexpr std::array<std::string_view, 10> DescriptionLines = {
    "     This generator creates a  g[ij]  matrix  of  transportation costs  for  the ",
    "     Uncapacitated  Facility  Location Problem.  The matrix  has   exactly ",
    "     10 noninfinity elements for each row i.  In other words, each facility ",
    "     has exactly 10 available clients. The fixed costs are  equal  to 3000 ",
    "     for all facilities.",
    "",
    "    The generator allows to choose  a  convenient  drive  and  saves  the ",
    "     noninfinity elements of the matrix in the following format: ",
    "                     i   j  g[ij]  - facility, client, transportation cost. ",
    "    The resulted file has 1000 rows.",
};

// The text states three of the generator's constants; a change to one must change the text too.
static_assert(FiniteEntriesPerRow == 10, "the description says 10 noninfinity elements per row");
static_assert(FixedOpeningCost == 3000, "the description says the fixed costs are 3000");
static_assert(FacilityCount * FiniteEntriesPerRow == 1000, "the description says 1000 rows");

}  // namespace uflgen
