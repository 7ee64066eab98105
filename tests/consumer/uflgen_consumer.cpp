// Writes the instance file and the LP text of code 331 and the series' MPS file of code 332 into
// the folder given as its argument and prints the optimum of a problem of three facilities and
// four clients, through the installed headers and libraries only.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include <uflgen/formats/lp_format.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_file.h>
#include <uflgen/series/series_file.h>
#include <uflgen/solver/problem.h>
#include <uflgen/solver/solver.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: uflgen_consumer FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    uflgen::CostMatrix matrix;
    uflgen::GenerateCostMatrix(331, matrix);
    uflgen::WriteInstanceFile(folder + "/331.txt", matrix);
    std::ofstream(folder + "/331.lp", std::ios::binary) << uflgen::LpText(matrix);
    uflgen::RandomSource source;
    uflgen::WriteSeriesFile(uflgen::OutputFolder(folder), 332, uflgen::InstanceFormat::Mps, matrix,
                            source);

    constexpr std::int32_t Unavailable = uflgen::InfiniteCost;
    const uflgen::solver::Problem problem({3, 4, 5},
                                          {{1, 9, 9, 2}, {Unavailable, 1, 1, 9}, {2, 2, 2, 2}});
    const uflgen::solver::SolveResult result = uflgen::solver::Solve(problem);
    std::cout << "optimum " << result.value.value_or(-1) << ", open";
    for (const int facility : result.openFacilities) {
        std::cout << ' ' << facility;
    }
    std::cout << '\n';
    return 0;
}
