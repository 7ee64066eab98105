// Writes the instance of a code the way the program does, through the process-wide source and
// matrix, so that the Python tests can hold the module's bytes against the program's.
//
// Usage: program_instance_writer CODE PATH

#include <exception>
#include <iostream>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/instance_file.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: program_instance_writer CODE PATH\n";
        return 2;
    }
    try {
        uflgen::GenerateCostMatrix(uflgen::ParseInstanceCode(argv[1]), uflgen::GlobalCostMatrix);
        uflgen::WriteInstanceFile(argv[2], uflgen::GlobalCostMatrix);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
