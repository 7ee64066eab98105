/*
 * Turns the command line of generate into one call of WriteSeries. AddGenerateCommand ties each
 * option to a field of a shared GenerateOptions, and the callback, run by CLI11 during the parse,
 * passes the filled fields to Generate. Whatever that throws passes through the parse to main,
 * which picks the exit code.
 */
#include "generate_command.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <uflgen/series/name_list.h>
#include <uflgen/series/output_folder.h>

#include "codes_argument.h"
#include "format_option.h"
#include "instance_series.h"
#include "jobs_option.h"
#include "shard.h"

namespace uflgen {

namespace {

struct GenerateOptions {
    CodesArgument codes{"CODES", std::string(CodeItemsHelp)};
    ShardOption shard;
    std::filesystem::path folder = ".";
    InstanceFormat format = InstanceFormat::Native;
    int jobs = 1;  // set by the option, whose default is the CPUs available
    bool skipInfeasible = false;
};

// Every name and the folder are checked before the first file is written, so bad input costs
// nothing.
void Generate(const GenerateOptions& options) {
    // The shard is taken from the complete list of names, and a bad code throws here, before the
    // OutputFolder is constructed.
    const NameList names = options.shard.Apply(NameList(options.codes.CheckedTexts()));
    const OutputFolder folder(options.folder);
    WriteSeries(names, folder, options.format, options.jobs,
                options.skipInfeasible ? InfeasibleFiles::LeftOut : InfeasibleFiles::Written);
}

}  // namespace

void AddGenerateCommand(CLI::App& app) {
    // Held by shared_ptr because the options write into these fields after this function has
    // returned; the callback's copy keeps them alive.
    auto options = std::make_shared<GenerateOptions>();
    CLI::App* command = app.add_subcommand("generate", "Write one instance file per code or name");
    options->codes.AddTo(*command);
    options->shard.AddTo(*command);
    // default_str only sets the text shown in the help; the value used comes from the field's
    // initializer, so the two must agree.
    command->add_option("-o,--output", options->folder, "Folder to write into")->default_str(".");
    AddFormatOption(*command, options->format);
    AddJobsOption(*command, options->jobs, "Threads that generate and write");
    command->add_flag("--skip-infeasible", options->skipInfeasible,
                      "Leave out the files of infeasible instances, where some client is served "
                      "by no facility");
    command->callback([options] { Generate(*options); });
}

}  // namespace uflgen
